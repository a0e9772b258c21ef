/*
 * Prepares glyph outlines flattened by fixed steps and switches words between those steps. Each
 * pair of typeset scale and step becomes a new scale in the layout, so a squashed word only needs
 * another scale index and new glyph heights. A word's glyphs must be prepared before it is set to
 * a step above 0.
 */
#include "tools/sample_assets/word_squashing.h"

#include <QtGui/QTransform>

#include <cmath>

namespace sq::sample_assets {

void WordSquashing::prepare(const PrintedItem& item, int scale)
{
    for (int step = 1; step <= kSteps; ++step) {
        auto it = m_scales.find({scale, step});
        if (it == m_scales.end()) {
            it = m_scales.emplace(std::pair{scale, step}, int(m_layout.scales.size())).first;
            m_layout.scales.append(m_layout.scales[scale]);
            m_layout.outlines.append(QHash<quint32, Outline>());
        }
        // Taken after the appends, which may move the list's storage. Scales and outlines grow
        // together so that one index serves both.
        QHash<quint32, Outline>& outlines = m_layout.outlines[it->second];
        const QTransform squash = QTransform::fromScale(1, factorOf(step));
        for (const GlyphPlacement& g : item.glyphs)
            if (!outlines.contains(g.glyph))
                outlines.insert(g.glyph, outlineOf(squash.map(m_shaper.glyphPath(g.glyph)), m_layout.scales[scale]));
    }
}

int WordSquashing::scaleAt(int scale, int step) const
{
    if (step == 0)
        return scale;
    const auto it = m_scales.find({scale, step});
    return it == m_scales.end() ? -1 : it->second;
}

void squashWord(const MushafLayout& layout, const WordSquashing& squashing, const PageLayout& page, PrintedItem& item,
                int scale, int from, int to, bool aboutCentre)
{
    // Going from step 2 to 5 gives 0.85 / 0.94, so an origin 94 units from the baseline ends 85
    // from it.
    const double ratio = WordSquashing::factorOf(to) / WordSquashing::factorOf(from);
    const LineBox& line = page.lines[item.line];
    const double baseline = std::round(aboutCentre ? line.centre : line.baseline);
    item.scale = squashing.scaleAt(scale, to);
    item.ink = InkBox();
    for (GlyphPlacement& p : item.glyphs) {
        p.origin.y = int(std::lround(baseline + ratio * (p.origin.y - baseline)));
        item.ink.unite(layout.outline(item.scale, p.glyph).bounds.translated(p.origin.x, p.origin.y));
    }
}

} // namespace sq::sample_assets
