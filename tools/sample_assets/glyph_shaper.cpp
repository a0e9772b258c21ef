/*
 * Shapes a text as one unwrapped right-to-left line, and turns the laid-out glyph runs into a flat
 * list of glyph indexes with baseline-relative positions. The constructor must succeed first: it
 * sets up one font for layout and a raw font for outlines at the same size, so shape() and
 * glyphPath() agree in scale. Each shaped text is kept in a map that later calls for the same text
 * read.
 */
#include "tools/sample_assets/glyph_shaper.h"

#include <QtGui/QFontDatabase>
#include <QtGui/QGlyphRun>
#include <QtGui/QTextLayout>

#include <algorithm>
#include <stdexcept>

namespace sq::sample_assets {

GlyphShaper::GlyphShaper(const QString& fontFile)
{
    // Registration makes the family known to QFont, which finds fonts by name; a failed load gives
    // -1, tested below.
    const int id = QFontDatabase::addApplicationFont(fontFile);
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (id < 0 || families.isEmpty())
        throw std::runtime_error("cannot load the font " + fontFile.toStdString());
    m_family = families.first();
    // Opened only to learn the units per em, which do not depend on the pixel size given here.
    QRawFont probe(fontFile, 1000, QFont::PreferNoHinting);
    if (!probe.isValid())
        throw std::runtime_error("cannot read the font " + fontFile.toStdString());
    m_unitsPerEm = probe.unitsPerEm();
    // Shaping at one pixel per design unit gives positions and outlines in design units.
    m_font = QFont(m_family);
    m_font.setPixelSize(int(m_unitsPerEm));
    m_font.setHintingPreference(QFont::PreferNoHinting);
    // Without NoFontMerging, Qt could fill a missing character from another font and hide the gap
    // that shape() must report.
    m_font.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferOutline));
    m_font.setKerning(true);
    m_raw = QRawFont(fontFile, m_unitsPerEm, QFont::PreferNoHinting);
}

const ShapedRun& GlyphShaper::shape(const QString& text)
{
    if (auto it = m_runs.find(text); it != m_runs.end())
        return it->second;
    QTextLayout layout(text, m_font);
    QTextOption option;
    option.setTextDirection(Qt::RightToLeft);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // Far wider than any expected text; the run's real width is read from naturalTextWidth.
    line.setLineWidth(1e7);
    layout.endLayout();

    ShapedRun run;
    run.advance = line.naturalTextWidth();
    // Layout positions count from the line's top. With an ascent of 1500, a glyph at y 1500
    // becomes 0 and one at 1300 becomes -200, above the baseline.
    const double baseline = line.ascent();
    // The glyph runs of mixed-direction text (digits in Arabic) come in no fixed order; taking
    // them right to left keeps the outlines, and so the outputs, the same from run to run.
    QList<QGlyphRun> glyphRuns = layout.glyphRuns();
    auto leftOf = [](const QGlyphRun& r) { return r.positions().isEmpty() ? 0.0 : r.positions().first().x(); };
    std::stable_sort(glyphRuns.begin(), glyphRuns.end(),
                     [&](const QGlyphRun& a, const QGlyphRun& b) { return leftOf(a) > leftOf(b); });
    for (const QGlyphRun& glyphRun : glyphRuns) {
        if (glyphRun.rawFont().familyName() != m_family)
            throw std::runtime_error("no glyph in " + m_family.toStdString() + " for " + text.toStdString());
        const QList<quint32> indexes = glyphRun.glyphIndexes();
        const QList<QPointF> positions = glyphRun.positions();
        for (int i = 0; i < indexes.size(); ++i) {
            // Index 0 is the font's .notdef glyph, drawn for characters it lacks.
            if (indexes[i] == 0)
                throw std::runtime_error("missing glyph in " + text.toStdString());
            run.glyphs.append({indexes[i], QPointF(positions[i].x(), positions[i].y() - baseline)});
        }
    }
    // Reached only when every glyph was found, so a text that throws is never cached.
    return m_runs.emplace(text, std::move(run)).first->second;
}

QPainterPath GlyphShaper::glyphPath(quint32 glyph) const
{
    // The outline is relative to the glyph's own origin; a caller has to move it by
    // ShapedGlyph::position.
    return m_raw.pathForGlyph(glyph);
}

bool GlyphShaper::isMark(quint32 glyph) const
{
    // Uses the font's own advance, not the shaped one, and compares exactly with zero; a glyph
    // with no advance reported counts as no mark.
    const QList<QPointF> advances = m_raw.advancesForGlyphIndexes(QList<quint32>{glyph});
    return !advances.isEmpty() && advances.first().x() == 0;
}

} // namespace sq::sample_assets
