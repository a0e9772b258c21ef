// The word asset (decoded): every page record it lists reads or fails with its own error, and
// what reads stays inside the record's own counts.

#include "fuzz/targets/fuzz_support.h"

#include "data/mushaf_words/mushaf_word_asset.h"

using namespace sq;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sq::fuzz::quietLogs();
    std::shared_ptr<const MushafWordAsset> asset;
    try {
        asset = MushafWordAsset::parse(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    } catch (const sq::Error&) {
        return 0;
    }
    SQ_FUZZ_CHECK(asset);
    // The first pages listed, so that an edition-sized input stays quick; the whole file is
    // verified when it is small.
    const QList<int> pages = asset->pages();
    for (int page : pages.first(qMin<qsizetype>(pages.size(), 8))) {
        try {
            const MushafPageWordsPtr words = asset->page(page);
            // A record may hold another page than its row: verify() reports it and the word
            // index refuses to join it, so only its presence is promised here.
            SQ_FUZZ_CHECK(words);
            for (const MushafWord& word : words->words) {
                for (int contour : word.primary)
                    SQ_FUZZ_CHECK(contour >= 0 && contour < words->contourCount);
                for (int contour : word.secondary)
                    SQ_FUZZ_CHECK(contour >= 0 && contour < words->contourCount);
            }
        } catch (const sq::Error&) {
        }
    }
    if (pages.size() > 8)
        return 0;
    try {
        asset->verify();
        const auto starred = asset->starredWords();
        for (auto it = starred.begin(); it != starred.end(); ++it)
            (void)asset->spokenIndexForTiming(it.key().first, it.key().second, it.value() + 1);
    } catch (const sq::Error&) {
    }
    return 0;
}
