// assets/data/mushaf_libya_baselines.bin.gz: the printed baselines table, version 2, from the
// typeset layout. Per page the contour count and ink fingerprint of the page's text layer (the
// word asset's), then its words by ayah in word order: ink width and the gap from the previous
// word on the same line (right to left) as fractions of the page width, the line's baseline as
// a fraction of the page height.
#include "tools/sample_assets/asset_build.h"
#include "tools/sample_assets/page_document.h"

#include "features/quran/printed/format/printed_baselines_format.h"

#include <algorithm>
#include <tuple>
#include <optional>

namespace sq::sample_assets {
namespace {

PrintedBaselinePageEntry baselinesOf(const MushafLayout& layout, const PageLayout& page)
{
    const PageDocumentOrder order = documentOrder(layout, page);
    PrintedBaselinePageEntry entry;
    entry.page = page.number;
    entry.fingerprint = order.inkFingerprint;
    entry.contours = quint32(order.textContours);
    entry.canvasWidth = float(page.width);
    entry.canvasHeight = float(page.height);
    const PrintedItem* previous = nullptr; // the word before on the same line
    for (const PrintedItem& item : page.items) {
        if (item.kind != ItemKind::Word)
            continue;
        const bool sameLine = previous && previous->line == item.line;
        const PrintedItem* before = sameLine ? previous : nullptr;
        previous = &item;
        PrintedBaselineWordEntry word{item.surah, item.ayah, item.word, 0, std::nullopt, std::nullopt};
        if (!item.ink.isEmpty())
            word.width = item.ink.width() / page.width;
        if (item.line >= 0)
            word.base = page.lines[item.line].baseline / page.height;
        if (before && !before->ink.isEmpty() && !item.ink.isEmpty())
            word.gapBefore = (before->ink.left - item.ink.right) / page.width;
        entry.words.append(word);
    }
    // Only the words the word asset lists (those with ink of their own).
    QList<PrintedBaselineWordEntry> kept;
    for (int i : order.items) {
        const PrintedItem& item = page.items[i];
        if (item.kind != ItemKind::Word || order.placements[i].firstContour < 0)
            continue;
        const auto found = std::find_if(entry.words.cbegin(), entry.words.cend(), [&](const auto& w) {
            return w.surah == item.surah && w.ayah == item.ayah && w.word == item.word;
        });
        if (found != entry.words.cend())
            kept.append(*found);
    }
    std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) {
        return std::tie(a.surah, a.ayah, a.word) < std::tie(b.surah, b.ayah, b.word);
    });
    entry.words = kept;
    return entry;
}

} // namespace

void writePrintedBaselines(AssetBuild& build, const OutputFolder& out)
{
    QList<PrintedBaselinePageEntry> pages;
    for (const PageLayout& page : build.layout.pages)
        pages.append(baselinesOf(build.layout, page));
    out.write(QString::fromLatin1(kPrintedBaselinesKey), gzip(encodePrintedBaselines(2, pages)));
}

} // namespace sq::sample_assets
