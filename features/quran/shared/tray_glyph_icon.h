#pragma once

#include "features/quran/shared/tray_glyph.h"

#include <QtQuick/QQuickPaintedItem>

#include <memory>

namespace sq {

class VectorPicture;

// The pictures of the glyphs, compiled once per glyph and colour (keyed by the glyph's name,
// "-" and the colour's 32-bit ARGB value) and kept for the process.
class TrayGlyphPictures
{
public:
    static std::shared_ptr<const VectorPicture> picture(TrayGlyph glyph, const QColor& color);
    static QString keyOf(TrayGlyph glyph, const QColor& color);
    // How many pictures have been compiled (tests and the benchmark).
    static int compiled();
    static void clear();
};

// A square of `size` showing a glyph in a colour.
class TrayGlyphIcon : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(sq::TrayGlyphs::Glyph glyph READ glyph WRITE setGlyph NOTIFY glyphChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(double size READ size WRITE setSize NOTIFY sizeChanged)
    Q_PROPERTY(bool smallerPlay READ smallerPlay NOTIFY glyphChanged)
    Q_PROPERTY(QString glyphName READ glyphName NOTIFY glyphChanged)

public:
    explicit TrayGlyphIcon(QQuickItem* parent = nullptr);

    TrayGlyph glyph() const { return m_glyph; }
    void setGlyph(TrayGlyph glyph);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    double size() const { return m_size; }
    void setSize(double size);
    bool smallerPlay() const { return trayGlyphIsSmallerPlay(m_glyph); }
    QString glyphName() const { return trayGlyphName(m_glyph); }

    void paint(QPainter* painter) override;

signals:
    void glyphChanged();
    void colorChanged();
    void sizeChanged();

private:
    TrayGlyph m_glyph = TrayGlyph::Info;
    QColor m_color = Qt::black;
    double m_size = 24;
};

} // namespace sq
