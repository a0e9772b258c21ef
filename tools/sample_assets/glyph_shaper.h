#pragma once

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QString>
#include <QtGui/QFont>
#include <QtGui/QPainterPath>
#include <QtGui/QRawFont>

#include <unordered_map>

namespace sq::sample_assets {

struct ShapedGlyph
{
    quint32 glyph = 0;
    QPointF position; // font units: x from the run's left edge, y from the baseline (down)
};

// A shaped run of text, right to left, in the font's design units.
struct ShapedRun
{
    QList<ShapedGlyph> glyphs;
    double advance = 0; // natural width
};

// Shapes Arabic text with one font file (QTextLayout) and gives the glyph outlines
// (QRawFont::pathForGlyph), both in font design units. Needs a QGuiApplication. Not
// thread-safe: shape on one thread, then share the results read-only.
class GlyphShaper
{
public:
    // Throws std::runtime_error when the font cannot be loaded.
    explicit GlyphShaper(const QString& fontFile);

    double unitsPerEm() const { return m_unitsPerEm; }
    QString family() const { return m_family; }

    // Cached by text; the reference stays valid for the shaper's life. Throws std::runtime_error when a character has no glyph in the font.
    const ShapedRun& shape(const QString& text);
    QPainterPath glyphPath(quint32 glyph) const;
    // A mark: a glyph with no advance of its own, set on the letter before it.
    bool isMark(quint32 glyph) const;

private:
    QString m_family;
    QFont m_font;
    QRawFont m_raw;
    double m_unitsPerEm = 1000;
    std::unordered_map<QString, ShapedRun> m_runs; // node-based: references stay valid
};

} // namespace sq::sample_assets
