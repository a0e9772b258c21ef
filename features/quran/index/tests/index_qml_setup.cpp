// The index views' world: a reader controller over a mushaf of 114 surahs, each on the page of
// its number, with two thumuns in each of the first 60 surahs, registered as the app would;
// printed names from the traced fixture labels; the images the tests grab go beside the
// binary.

#include "print_label_fixture.h"

#include "features/quran/controller/quran_controller.h"
#include "features/quran/controller/tests/fake_reader_sources.h"
#include "features/quran/index/fahras_openings.h"

#include "core/prefs/preferences.h"
#include "core/print_labels/mushaf_print_labels.h"
#include "core/registry/service_registry.h"

#include <QtCore/QDir>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>

namespace {

// Thumun ids run from 1 to 120, two to a surah: surah n holds ids 2n - 1 and 2n, which open at its
// ayahs 1 and 2. Surahs 61 to 114 get none.
std::shared_ptr<sq::testing::FakeReaderSources> indexTestMushaf()
{
    auto m = std::make_shared<sq::testing::FakeReaderSources>();
    for (int n = 1; n <= 114; ++n) {
        m->surahs.append(sq::SurahModel{n, QStringLiteral("سورة رقم %1").arg(n), QStringLiteral("Surah %1").arg(n),
                                        n + 3, n % 3 == 0 ? QStringLiteral("D") : QStringLiteral("M")});
        m->ayahs.append(sq::testing::fakeRegion(n, 1, n));
        m->ayahs.append(sq::testing::fakeRegion(n, 2, n));
        m->displaySurahs.insert(n, n);
        // Verse texts are keyed surah * 1000 + ayah, so surah 2's second ayah sits under 2002.
        m->verseTexts.insert(n * 1000 + 1, QStringLiteral("وَمِنَ ٱلنَّاسِ مَن يَقُولُ ءَامَنَّا"));
        m->verseTexts.insert(n * 1000 + 2, QStringLiteral("إِنَّ ٱلَّذِينَ كَفَرُواْ سَوَآءٌ عَلَيۡهِمۡ"));
    }
    int id = 0;
    for (int n = 1; n <= 60; ++n) {
        for (int ayah = 1; ayah <= 2; ++ayah) {
            ++id;
            sq::ThumunModel t;
            t.id = id;
            // The name is the plain spelling of the words its ayah's text above begins with, so
            // name and opening verse agree.
            t.name = ayah == 1 ? QStringLiteral("ومن الناس") : QStringLiteral("إن الذين كفروا");
            t.surah = QStringLiteral("سورة رقم %1").arg(n);
            t.surahNumber = n;
            t.page = n;
            // Integer division groups ids counted from 1: id 17 gives hizb 3, quarter 9, juz 2 and
            // naqza 1. The quarter counts on through the whole mushaf instead of restarting in
            // each hizb.
            t.hizb = (id - 1) / 8 + 1;
            t.quarter = (id - 1) / 2 + 1;
            t.juz = (id - 1) / 16 + 1;
            t.naqza = (id - 1) / 24 + 1;
            t.openingAyah = sq::ThumunAyahRef{n, ayah};
            m->thumuns.append(t);
        }
    }
    // Sixteen thumuns to a juz, two to a surah, make eight surahs, so juz 2 starts at surah 9,
    // where thumun 17 opens. Id 120 falls in juz 8, hence eight rows.
    for (int juz = 1; juz <= 8; ++juz)
        m->juzStarts.append(sq::JuzStartRow{juz, (juz - 1) * 8 + 1, 1});
    return m;
}

} // namespace

void sqQuickTestSetup(QQmlEngine* engine)
{
    sq::Preferences::installForTesting(std::make_unique<sq::MemoryPreferenceStore>());
    // Has to come before ensureLoaded, so that the labels are read from the fixture's bytes.
    sq::MushafPrintLabels::setByteSourceForTesting(&sq::testing::printLabelAssetBytes);
    sq::MushafPrintLabels::ensureLoaded();
    // The registry owns the controller and the context property below holds a bare pointer, so the
    // registry must keep it for as long as the views use it.
    auto* controller = &sq::ServiceRegistry::global().put(std::make_unique<sq::QuranController>(indexTestMushaf()));
    controller->onInit();
    const QString dir = qEnvironmentVariable("SQ_TEST_OUTPUT_DIR", QDir::tempPath());
    QDir().mkpath(dir);
    engine->rootContext()->setContextProperty(QStringLiteral("testOutputDir"), dir);
    engine->rootContext()->setContextProperty(QStringLiteral("indexController"), controller);
}
