/*
 * Prepares the word study test screen and gives it selections to show. prepare comes first: it
 * ensures the printed views' services and, in test mode, sets digits, palette and study data from
 * environment variables, using either the card's own sources or the bundled fixture. selectionOf
 * then turns an ayah and a word range into the map that describes a selection, from the words
 * PrintedAyahSource already holds.
 */
#include "features/quran/word_study/word_study_gallery.h"

#include "core/numerals/numerals.h"
#include "core/platform/test_mode.h"
#include "core/theme/gallery_palette.h"
#include "features/quran/printed/printed_ayah_source.h"
#include "features/quran/printed/views/printed_gallery.h"
#include "features/quran/printed/views/printed_word_item.h"
#include "core/registry/service_registry.h"
#include "data/quran/quran_repository.h"
#include "features/quran/word_study/fixture_study_content.h"

namespace sq {

void WordStudyGallery::prepare()
{
    PrintedGallery::ensureServices();
    if (!isTestMode())
        return;
    // The defaults differ: eastern digits are on unless the variable is 0, while dark is off
    // unless it is 1.
    setNumeralsUseEastern(qEnvironmentVariable("SQ_GALLERY_EASTERN") != u"0");
    publishGalleryPalette(qEnvironmentVariable("SQ_GALLERY_DARK") == u"1");
    if (qEnvironmentVariable("SQ_GALLERY_STUDY") == u"sample") {
        // The card's own sources over the sample assets, as in the program: the packaged
        // study data, the rasm data and the Quran text the rasm section reads.
        ServiceRegistry& r = ServiceRegistry::global();
        if (!r.isRegistered<QuranRepository>())
            r.lazyPut<QuranRepository>([] { return std::make_unique<QuranRepository>(); });
        // The word-info pack from the sample server's content service (SQ_CONTENT_SERVER, as
        // scripts/run exports it); SQ_GALLERY_PACK=installed downloads it at once.
        setStudyPackContentHost(QUrl(qEnvironmentVariable("SQ_CONTENT_SERVER")));
        if (qEnvironmentVariable("SQ_GALLERY_PACK") == u"installed")
            DownloadableWordInfoPack::instance().download();
        // Returning here keeps the fixture from being registered over the card's own sources.
        return;
    }
    FixtureStudyContent& fixture = FixtureStudyContent::registerBundled();
    fixture.setState(FixtureStudyContent::packStateNamed(qEnvironmentVariable("SQ_GALLERY_PACK")));
    fixture.holdInstalledChecks = qEnvironmentVariable("SQ_GALLERY_SELECT") == u"loading";
}

void WordStudyGallery::useDark(bool dark)
{
    publishGalleryPalette(dark);
}

QString WordStudyGallery::testEnvironment(const QString& name)
{
    return isTestMode() ? qEnvironmentVariable(name.toUtf8().constData()) : QString();
}

QVariantMap WordStudyGallery::selectionOf(int surah, int ayah, int first, int count)
{
    // peek does not wait. The first call for an ayah may only start the load and return an empty
    // map, so the caller has to ask again later.
    const PrintedAyahWordsPtr words = PrintedAyahSource::peek(surah, ayah);
    if (!words || words->isEmpty()) {
        PrintedAyahSource::load(surah, ayah);
        return {};
    }
    const MushafWordIndexPtr index = words->first().index;
    QList<int> positions;
    for (int i = first - 1; i < first - 1 + count && i < words->size(); ++i) {
        // The result carries one wordIndex for all positions, so words that belong to another
        // index than the ayah's first word are left out. With first 3 and count 2 the loop visits
        // indexes 2 and 3.
        if (i >= 0 && words->at(i).index == index)
            positions.append(words->at(i).word);
    }
    if (positions.isEmpty())
        return {};
    QVariantMap selection;
    selection.insert(QStringLiteral("wordIndex"), QVariant::fromValue(index));
    selection.insert(QStringLiteral("words"), QVariant::fromValue(positions));
    selection.insert(QStringLiteral("wordNumber"), first);
    selection.insert(QStringLiteral("ayahWordCount"), int(words->size()));
    return selection;
}

} // namespace sq
