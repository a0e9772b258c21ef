/*
 * Checks the washes drawn over a page: the picked range, the highlighted ayah and the recited
 * ayah. OverlayLeaf builds a controller, a loaded leaf and the overlays on top of it; tests then
 * act on the controller or publish a playback state, and read what the overlays answer for that
 * page. Range and highlight arrive through the controller, recitation through the audio service
 * that init() puts in the global registry before a test builds its leaf. Expected values rest on
 * which ayahs the small mushaf has on a page.
 */
#include "core/async/clock.h"
#include "core/registry/service_registry.h"
#include "features/quran/controller/ayah_range.h"
#include "features/quran/controller/quran_controller.h"
#include "features/quran/controller/tests/future_wait.h"
#include "features/quran/controller/tests/small_mushaf.h"
#include "features/quran/reader/mushaf_page_leaf_state.h"
#include "features/quran/reader/page_leaf_overlays.h"
#include "packages/quran_audio/quran_audio_service.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

using namespace sq;
using namespace sq::testing;

namespace {

// A page of the small mushaf in a loaded leaf, with its overlays; page 2 holds surah 2's
// ayahs 1 to 5.
struct OverlayLeaf
{
    // Declared before the controller that is built over it, as are the sources, so both outlive
    // the controller.
    ManualClock clock{1'000'000};
    std::shared_ptr<FakeReaderSources> sources = smallMushaf();
    std::unique_ptr<QuranController> controller;
    std::unique_ptr<MushafPageLeafState> leaf;
    std::unique_ptr<PageLeafOverlays> overlays;

    explicit OverlayLeaf(int page = 2)
    {
        controller = std::make_unique<QuranController>(sources, clock);
        controller->onInit();
        // The leaf is built only after the controller's bootstrap has ended.
        finish(controller->bootstrapped());
        leaf = std::make_unique<MushafPageLeafState>();
        leaf->setController(controller.get());
        leaf->setPage(page);
        leaf->setSize(QSizeF(900, 1100));
        // No QML engine creates this leaf, so completion is signalled by hand, once the
        // controller, page and size are set.
        leaf->componentComplete();
        // Loading is asynchronous, so the wait runs the event loop for up to 20 seconds. On a
        // timeout QVERIFY only leaves this constructor: the test is marked as failed, and overlays
        // is still null.
        QVERIFY(QTest::qWaitFor([this] { return leaf->dataLoaded(); }, 20000));
        overlays = std::make_unique<PageLeafOverlays>();
        overlays->setLeaf(leaf.get());
    }
    // The overlays hold the leaf, and the leaf the controller, by plain pointers, so they are
    // taken down from the top.
    ~OverlayLeaf()
    {
        overlays.reset();
        leaf.reset();
        controller.reset();
    }
    // Ask only for ayahs the small mushaf has, as the result is dereferenced. The ayah need not
    // lie on this leaf's page, which is how tests pick or highlight something beyond it.
    LibyanAyahRegion region(int surah, int ayah)
    {
        auto future = controller->ayahRegion(surah, ayah);
        finish(future);
        return *future.result();
    }
};

// Order and duplicates are kept, so comparing with {4, 5} also proves that neither ayah comes
// twice.
QList<int> ayahsOf(const QList<LibyanAyahRegion>& regions)
{
    QList<int> ayahs;
    for (const auto& r : regions)
        ayahs.append(r.ayah);
    return ayahs;
}

// Both numbers are always filled in; a test that needs a state without an ayah resets that field
// itself.
QuranAudioPlaybackState reciting(int surah, int ayah, QuranPlaybackStatus status = QuranPlaybackStatus::playing)
{
    QuranAudioPlaybackState state;
    state.status = status;
    state.voiceId = QStringLiteral("voice");
    state.surahNumber = surah;
    state.ayahNumber = ayah;
    return state;
}

} // namespace

class TestPageLeafOverlays : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void rangeWashTakesThePickedAyahsOnThisPage();
    void highlightKeyChangesWithEveryHighlight();
    void highlightShowsOnlyWhereTheAyahLies_data();
    void highlightShowsOnlyWhereTheAyahLies();
    void recitedAlphasFollowTheTable_data();
    void recitedAlphasFollowTheTable();
    void recitedAyahShowsWhileSomethingIsLoaded_data();
    void recitedAyahShowsWhileSomethingIsLoaded();
    void dismissedRecitedAyahStaysHiddenUntilTheNextOne();

private:
    // Owned by the registry and valid from init() to cleanup().
    QuranAudioService* m_audio = nullptr;
};

// Runs before each test and each data row, so no playback state carries over from one to the next.
void TestPageLeafOverlays::init()
{
    m_audio = &ServiceRegistry::global().put(std::make_unique<QuranAudioService>());
}

// A test's OverlayLeaf is a local and already gone here, so the service outlives the overlays that
// listen to it.
void TestPageLeafOverlays::cleanup()
{
    ServiceRegistry::global().clear();
    m_audio = nullptr;
}

void TestPageLeafOverlays::rangeWashTakesThePickedAyahsOnThisPage()
{
    OverlayLeaf l;
    // Stops the test if loading timed out, before the null overlays would be used.
    QVERIFY(l.leaf->dataLoaded());
    QVERIFY(l.overlays->rangeRegions().isEmpty());
    QVERIFY(!l.overlays->rangeShown());
    QSignalSpy changed(l.overlays.get(), &PageLeafOverlays::rangeChanged);
    // Ayahs 4 to 7: only 4 and 5 lie on page 2.
    l.controller->rangeSelection()->begin(l.region(2, 4));
    // One end picked is not a range yet, so nothing is announced.
    QCOMPARE(changed.count(), 0);
    QVERIFY(l.controller->rangeSelection()->complete(l.region(2, 7)));
    QCOMPARE(ayahsOf(l.overlays->rangeRegions()), (QList<int>{4, 5}));
    QVERIFY(l.overlays->rangeShown());
    // One signal for the whole pick, not one for each ayah.
    QCOMPARE(changed.count(), 1);
    // Picked again with the same content: a new list, so the painter repaints.
    const QList<LibyanAyahRegion> before = l.overlays->rangeRegions();
    // Holding the first list keeps its data alive, so the check below can tell a new list from
    // another handle on the old one. Equal content alone would not show the difference.
    l.controller->rangeSelection()->complete(l.region(2, 7));
    QCOMPARE(changed.count(), 2);
    QVERIFY(!before.isSharedWith(l.overlays->rangeRegions()));
    l.controller->rangeSelection()->clear();
    QVERIFY(l.overlays->rangeRegions().isEmpty());
    QVERIFY(!l.overlays->rangeShown());
    // A range of another surah has nothing here.
    l.controller->rangeSelection()->begin(l.region(3, 1));
    l.controller->rangeSelection()->complete(l.region(3, 3));
    QVERIFY(l.overlays->rangeRegions().isEmpty());
    QVERIFY(!l.overlays->rangeShown());
}

void TestPageLeafOverlays::highlightKeyChangesWithEveryHighlight()
{
    OverlayLeaf l;
    QCOMPARE(l.overlays->highlightKey(), QString());
    QVERIFY(l.overlays->highlightRegionValue().isNull());
    const LibyanAyahRegion ayah = l.region(2, 3);
    l.controller->highlightAyah(ayah);
    const QString first = l.overlays->highlightKey();
    // The key is surah:ayah, then the page, then the controller's highlight serial. The serial is
    // the part that differs when the same ayah is highlighted twice.
    QCOMPARE(first, QStringLiteral("2:3-2-%1").arg(l.controller->highlightSerial()));
    QCOMPARE(l.overlays->highlightRegion()->ayah, 3);
    // The same ayah again: a new key, so its fade replays.
    l.controller->highlightAyah(ayah);
    QVERIFY(l.overlays->highlightKey() != first);
    l.controller->clearHighlight();
    QCOMPARE(l.overlays->highlightKey(), QString());
    QVERIFY(!l.overlays->highlightRegion());
    // An ayah of the next page leaves this leaf without a wash.
    l.controller->highlightAyah(l.region(2, 7));
    QCOMPARE(l.overlays->highlightKey(), QString());
    QVERIFY(!l.overlays->highlightRegion());
}

void TestPageLeafOverlays::highlightShowsOnlyWhereTheAyahLies_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("surah");
    QTest::addColumn<int>("ayah");
    QTest::addColumn<bool>("shown");
    QTest::newRow("on the page") << 2 << 2 << 3 << true;
    QTest::newRow("on the next page") << 2 << 2 << 8 << false;
    QTest::newRow("another surah") << 2 << 3 << 1 << false;
    // Ayah 12 starts on page 3 and ends on page 4, so both leaves take the highlight and page 5
    // does not.
    QTest::newRow("running on: its first page") << 3 << 2 << 12 << true;
    QTest::newRow("running on: its second page") << 4 << 2 << 12 << true;
    QTest::newRow("a page after it") << 5 << 2 << 12 << false;
}

// Every leaf the pager holds hears the highlight; only those whose page holds a piece of the
// ayah take it (the others would show a page-sized wash of nothing).
void TestPageLeafOverlays::highlightShowsOnlyWhereTheAyahLies()
{
    QFETCH(int, page);
    QFETCH(int, surah);
    QFETCH(int, ayah);
    QFETCH(bool, shown);
    OverlayLeaf l(page);
    QSignalSpy changed(l.overlays.get(), &PageLeafOverlays::highlightChanged);
    l.controller->highlightAyah(l.region(surah, ayah));
    QCOMPARE(l.overlays->highlightKey().isEmpty(), !shown);
    QCOMPARE(l.overlays->highlightRegion().has_value(), shown);
    // A leaf that does not hold the ayah must send no signal at all; one that does may send
    // several.
    QCOMPARE(changed.count() > 0, shown);
    // Cleared again: nothing on any leaf.
    l.controller->clearHighlight();
    QCOMPARE(l.overlays->highlightKey(), QString());
    QVERIFY(!l.overlays->highlightRegion());
}

void TestPageLeafOverlays::recitedAlphasFollowTheTable_data()
{
    QTest::addColumn<bool>("wordFrame");
    QTest::addColumn<bool>("playing");
    QTest::addColumn<double>("base");
    QTest::addColumn<double>("peak");
    // The base depends only on the word frame, 0.12 without and 0.07 with it, while the peak also
    // depends on playing. Paused, the peak lies below the base; with the word frame and playing,
    // the two are equal and the wash stays even.
    QTest::newRow("playing") << false << true << 0.12 << 0.18;
    QTest::newRow("paused") << false << false << 0.12 << 0.1;
    QTest::newRow("word frame, playing") << true << true << 0.07 << 0.07;
    QTest::newRow("word frame, paused") << true << false << 0.07 << 0.03;
}

void TestPageLeafOverlays::recitedAlphasFollowTheTable()
{
    QFETCH(bool, wordFrame);
    QFETCH(bool, playing);
    QFETCH(double, base);
    QFETCH(double, peak);
    OverlayLeaf l;
    l.overlays->setWordFrameActive(wordFrame);
    m_audio->setStateForTesting(reciting(2, 2, playing ? QuranPlaybackStatus::playing : QuranPlaybackStatus::paused));
    // Unlike the highlight key this one carries no serial, and it is the same for the playing and
    // the paused rows.
    QCOMPARE(l.overlays->recitedKey(), QStringLiteral("audio-2:2-2"));
    QCOMPARE(l.overlays->recitedBaseAlpha(), base);
    QCOMPARE(l.overlays->recitedPeakAlpha(), peak);
}

void TestPageLeafOverlays::recitedAyahShowsWhileSomethingIsLoaded_data()
{
    QTest::addColumn<QuranAudioPlaybackState>("state");
    QTest::addColumn<bool>("shown");
    QTest::newRow("buffering") << reciting(2, 5, QuranPlaybackStatus::buffering) << true;
    // A completed recitation still has its ayah and keeps the wash; idle and error hide it
    // although the state names an ayah of this page.
    QTest::newRow("completed") << reciting(2, 5, QuranPlaybackStatus::completed) << true;
    QTest::newRow("idle") << reciting(2, 5, QuranPlaybackStatus::idle) << false;
    QTest::newRow("error") << reciting(2, 5, QuranPlaybackStatus::error) << false;
    QTest::newRow("another page") << reciting(2, 8) << false;
    QuranAudioPlaybackState noAyah = reciting(2, 5);
    // The status stays at playing, so the lack of an ayah is the one reason for hiding.
    noAyah.ayahNumber.reset();
    QTest::newRow("no ayah under the play head") << noAyah << false;
}

void TestPageLeafOverlays::recitedAyahShowsWhileSomethingIsLoaded()
{
    QFETCH(QuranAudioPlaybackState, state);
    QFETCH(bool, shown);
    OverlayLeaf l;
    m_audio->setStateForTesting(state);
    QCOMPARE(l.overlays->recitedRegion().has_value(), shown);
    QCOMPARE(l.overlays->recitedKey().isEmpty(), !shown);
}

void TestPageLeafOverlays::dismissedRecitedAyahStaysHiddenUntilTheNextOne()
{
    OverlayLeaf l;
    // Highlights the recited ayah too, so the test can show that dismissing also clears the
    // controller's highlight.
    l.controller->highlightAyah(l.region(2, 2));
    m_audio->setStateForTesting(reciting(2, 2));
    QCOMPARE(l.overlays->recitedKey(), QStringLiteral("audio-2:2-2"));
    l.overlays->dismissRecited();
    QCOMPARE(l.overlays->recitedKey(), QString());
    // Kept as surah:ayah without page or status, so a pause of the same ayah still matches it and
    // only another ayah brings the wash back.
    QCOMPARE(l.overlays->dismissedAudioAyah(), QStringLiteral("2:2"));
    QVERIFY(!l.controller->highlightedAyah());
    // Published again for the same ayah: still hidden on this leaf.
    m_audio->setStateForTesting(reciting(2, 2, QuranPlaybackStatus::paused));
    QVERIFY(!l.overlays->recitedRegion());
    // The next ayah shows again.
    m_audio->setStateForTesting(reciting(2, 3));
    QCOMPARE(l.overlays->recitedKey(), QStringLiteral("audio-2:3-2"));
}

QTEST_MAIN(TestPageLeafOverlays)
#include "tst_page_leaf_overlays.moc"
