// assets/data/mushaf_libya_words.bin.br: the printed words of every page and the contours of
// the page art each one owns, format 2, from the typeset layout. A word owns its glyphs'
// contours; the thumun and sajda signs are special (the ink map keeps its own view of them);
// roundel digits, basmala and surah names belong to no word. The sample's words never share
// ink, so there are no cuts, and its word positions leave out the thumun sign as the reader
// counts words, so no word carries a star contour.
#include "tools/sample_assets/asset_build.h"
#include "tools/sample_assets/page_document.h"

#include "core/compression/compression.h"
#include "data/mushaf_words/format/mushaf_word_format.h"

#include <stdexcept>

namespace sq::sample_assets {
namespace {

// Fixed, so that equal input gives equal bytes.
constexpr quint32 kWordAssetVersion = 1;
constexpr int kWordAssetBrotliQuality = 9;

MushafWordPageEntry wordsOf(const MushafLayout& layout, const PageLayout& page)
{
    const PageDocumentOrder order = documentOrder(layout, page);
    MushafWordPageEntry entry;
    entry.page = page.number;
    entry.inkFingerprint = order.inkFingerprint;
    entry.owners.fill(kMushafOwnerNone, order.textContours);
    for (int i : order.items) {
        const PrintedItem& item = page.items[i];
        const ItemPlacement& placement = order.placements[i];
        if (placement.firstContour < 0)
            continue;
        quint16 owner = kMushafOwnerNone;
        if (item.kind == ItemKind::Word) {
            entry.words.append({item.surah, item.ayah, item.word, item.hafsAyah, item.hafsWord});
            if (entry.words.size() >= kMushafOwnerStar)
                throw std::runtime_error("word asset: too many words on page " + std::to_string(page.number));
            owner = quint16(entry.words.size());
        } else if (item.kind == ItemKind::HizbSign || item.kind == ItemKind::SajdaSign) {
            owner = kMushafOwnerSpecial;
        }
        for (int c = placement.firstContour; c < placement.endContour; ++c)
            entry.owners[c] = owner;
    }
    return entry;
}

} // namespace

void writeWordAsset(AssetBuild& build, const OutputFolder& out)
{
    MushafWordAssetContent content;
    content.format = 2;
    content.version = kWordAssetVersion;
    for (const PageLayout& page : build.layout.pages)
        content.pages.append(wordsOf(build.layout, page));
    out.write(QString::fromLatin1(kWordAssetKey),
              brotliCompress(encodeMushafWordAsset(content), kWordAssetBrotliQuality));
}

} // namespace sq::sample_assets
