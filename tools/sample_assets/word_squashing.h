#pragma once

#include "tools/sample_assets/glyph_shaper.h"
#include "tools/sample_assets/page_layout.h"

#include <QtCore/QList>

#include <map>
#include <utility>

namespace sq::sample_assets {

// Words set a little shorter: each glyph's outline and its height over the baseline scaled by
// the same factor, so that a word keeps every letter and mark, its width and its baseline and
// only its ink comes nearer the baseline (tall letters and the marks over them most). The
// outlines are made ahead on the main thread (the shaper is not thread-safe) and stored in the
// layout as scales of their own; pages then squash their words with them in parallel.
class WordSquashing
{
public:
    // Squash steps: step k scales heights by factorOf(k); step 0 is the word as typeset.
    static constexpr int kSteps = 10;
    static constexpr double kStepFactor = 0.03;
    static double factorOf(int step) { return 1 - kStepFactor * step; }

    WordSquashing(MushafLayout& layout, GlyphShaper& shaper) : m_layout(layout), m_shaper(shaper) {}

    // Makes the outlines of every glyph of the item at every step (main thread); `scale` is the
    // item's scale as typeset.
    void prepare(const PrintedItem& item, int scale);
    // The scale of a typeset scale at a step; -1 before `prepare` made it.
    int scaleAt(int scale, int step) const;

private:
    MushafLayout& m_layout;
    GlyphShaper& m_shaper;
    std::map<std::pair<int, int>, int> m_scales; // (typeset scale, step) to scale
};

// A word a page squashes.
struct SquashedWord
{
    int scale = -1;        // as typeset
    int step = 0;
    bool prepared = false; // the outlines of its steps exist
    bool aboutCentre = false; // squashed about its line's centre, not its baseline
    PrintedItem unsquashed;   // as it was before its first step
};

// Sets a word, now at step `from` of the squash of its typeset scale, at step `to`, about its
// line's baseline (its glyph origins scale by the ratio of the two factors).
void squashWord(const MushafLayout& layout, const WordSquashing& squashing, const PageLayout& page, PrintedItem& item,
                int scale, int from, int to, bool aboutCentre);

} // namespace sq::sample_assets
