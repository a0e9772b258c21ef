/*
 * Sets up the repositories a standalone screen needs and offers small helpers that read what the
 * printed sources already hold. ensureServices comes first, since it registers the repositories
 * and, in test mode, starts the ayah source warming up. stripOf and firstSplitAyah never wait:
 * they give an empty map or 0 while there is nothing to read, so a caller has to ask again later.
 */
#include "features/quran/printed/views/printed_gallery.h"

#include "core/platform/test_mode.h"
#include "core/registry/service_registry.h"
#include "core/theme/gallery_palette.h"
#include "data/mushaf_geometry/libyan_mushaf_geometry_repository.h"
#include "data/mushaf_ink/mushaf_ink_repository.h"
#include "data/mushaf_words/mushaf_word_repository.h"
#include "features/quran/printed/printed_ayah_source.h"
#include "features/quran/printed/printed_baselines.h"
#include "features/quran/printed/views/printed_ayah_layout.h"
#include "features/quran/printed/views/printed_word_item.h"

namespace sq {

void PrintedGallery::ensureServices()
{
    ServiceRegistry& r = ServiceRegistry::global();
    if (!r.isRegistered<LibyanMushafGeometryRepository>())
        r.lazyPut<LibyanMushafGeometryRepository>([] { return std::make_unique<LibyanMushafGeometryRepository>(); });
    // Only test mode adds a word repository here. It is registered before the ink repository,
    // whose factory looks it up.
    if (isTestMode() && !r.isRegistered<MushafWordRepository>())
        r.put<MushafWordRepository>(std::make_unique<MushafWordRepository>(MushafWordStore::appSupport()));
    if (!r.isRegistered<MushafInkRepository>())
        r.lazyPut<MushafInkRepository>([&r] { return std::make_unique<MushafInkRepository>(r.find<MushafWordRepository>()); });
    if (isTestMode()) {
        // The screen's typed fallback: an ayah made unprintable on purpose.
        PrintedAyahLayout::setUnprintableForTesting(1, 1);
        // Set on each call, so any value other than "boxes", or none, turns the withholding off.
        PrintedAyahLayout::setInkWithheldForTesting(qEnvironmentVariable("SQ_GALLERY_STAGE") == u"boxes");
        PrintedAyahSource::warmUp();
    }
}

void PrintedGallery::useDark(bool dark)
{
    publishGalleryPalette(dark);
}

QString PrintedGallery::testEnvironment(const QString& name)
{
    return isTestMode() ? qEnvironmentVariable(name.toUtf8().constData()) : QString();
}

QVariantMap PrintedGallery::stripOf(int surah, int ayah)
{
    const PrintedAyahWordsPtr words = PrintedAyahSource::peek(surah, ayah);
    if (!words || words->isEmpty())
        return {};
    const MushafWordIndexPtr index = words->first().index;
    QList<int> positions;
    for (const PrintedAyahWord& entry : *words) {
        // Positions count within one page's words, so they make sense only with that page's index.
        // For an ayah over two pages the words of the second are skipped, while wordCount below
        // still counts them all.
        if (entry.index == index)
            positions.append(entry.word);
    }
    QVariantMap strip;
    strip.insert(QStringLiteral("wordIndex"), QVariant::fromValue(index));
    strip.insert(QStringLiteral("words"), QVariant::fromValue(positions));
    strip.insert(QStringLiteral("wordCount"), int(words->size()));
    // Its third and fourth words, as a selection of two.
    strip.insert(QStringLiteral("selected"), QVariant::fromValue(positions.mid(2, 2)));
    return strip;
}

int PrintedGallery::firstSplitAyah(int surah)
{
    // The same upper bound serves every surah. The result is also 0 when no ayah up to it has more
    // than one page.
    for (int ayah = 1; ayah <= 286; ++ayah) {
        if (PrintedBaselines::pagesOfAyahNow(surah, ayah).size() > 1)
            return ayah;
    }
    return 0;
}

} // namespace sq
