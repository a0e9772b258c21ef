// The reader screen's bars over its fixture: the band's hold, the return card and the bars'
// recitation rule run from the current leaf's page image.

#include "core/registry/service_registry.h"
#include "features/quran/page_view/mushaf_transformation_controller.h"
#include "features/quran/reader/mushaf_page_leaf_state.h"
#include "features/quran/reader/tests/reader_screen_fixture.h"
#include "packages/quran_audio/quran_audio_service.h"

#include <QtGui/QMatrix4x4>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QtTest>

using namespace sq;
using namespace sq::testing;

class TestReaderScreenBars : public QObject
{
    Q_OBJECT

private slots:
    void init() { installReaderScreenServices(); }
    void cleanup() { removeReaderScreenServices(); }
    void aBandPressKeepsTheBarsThirtySecondsMore();
    void theReturnCardOffersTheReadPageTowardIt();
    void theCurrentLeafsImageRunsTheRecitationRule();
};

void TestReaderScreenBars::aBandPressKeepsTheBarsThirtySecondsMore()
{
    Reader r(10);
    r.screen->start();
    // The first frame reports the bars as they start (shown).
    r.frame();
    QSignalSpy reported(r.screen.get(), &MushafReaderScreenState::controlsVisibilityReported);
    r.clock.advance(20'000);
    r.screen->bottomBandPressed();
    r.clock.advance(20'000);
    QVERIFY(r.screen->controlsVisible());
    r.clock.advance(10'000);
    QVERIFY(!r.screen->controlsVisible());
    // Without settings the page chrome is on: each page shows its own.
    QVERIFY(r.screen->pageChromeVisible());
    QCOMPARE(reported.count(), 1);
    QCOMPARE(reported.first().first().toBool(), false);
    // A press on a hidden band does not bring the bars back.
    r.screen->bottomBandPressed();
    QVERIFY(!r.screen->controlsVisible());
    r.screen->pageTapped();
    QVERIFY(r.screen->controlsVisible() && !r.screen->pageChromeVisible());
}

void TestReaderScreenBars::theReturnCardOffersTheReadPageTowardIt()
{
    qputenv("SQ_GALLERY_RETURN_CARD", "1");
    Reader r(10);
    r.screen->start();
    r.screen->reconcileLayout(QSizeF(900, 1100));
    // The fixture's own jump to page 10 is settled as the reading place.
    r.controller->settleReading();
    QVERIFY(!r.screen->returnCardShown());
    // From page 10 straight to page 13 (a jump, not a page read on from 10).
    finish(r.controller->navigateToPage(13));
    r.settle();
    QCOMPARE(r.controller->returnPage(), std::optional<int>(10));
    QVERIFY(r.screen->returnCardShown());
    QCOMPARE(r.screen->returnCardPage(), 10);
    // Toward the earlier page: the right.
    QVERIFY(!r.screen->returnCardAtLeft());
    const double low = r.screen->returnCardBottom();
    QVERIFY(low > 44);
    r.screen->noteBottomBarHeight(80);
    QCOMPARE(r.screen->returnCardBottom(), 90.0);
    r.screen->hideControls();
    QCOMPARE(r.screen->returnCardBottom(), low);
    // The ticker's sheet takes the card away while it is open.
    r.screen->setTickerOpen(true);
    QVERIFY(!r.screen->returnCardShown());
    r.screen->setTickerOpen(false);
    r.screen->returnToReading();
    r.settle();
    QCOMPARE(r.controller->currentPage(), 10);
    QVERIFY(!r.screen->returnCardShown());
    qunsetenv("SQ_GALLERY_RETURN_CARD");
}

void TestReaderScreenBars::theCurrentLeafsImageRunsTheRecitationRule()
{
    auto& audio = ServiceRegistry::global().put(std::make_unique<QuranAudioService>());
    struct ClearRegistry
    {
        ~ClearRegistry() { ServiceRegistry::global().clear(); }
    } clearRegistry;
    Reader r(2);
    r.screen->start();
    r.screen->reconcileLayout(QSizeF(800, 1000));
    r.screen->noteBottomBarHeight(60); // the bars' edge: 1000 - 60
    r.frame();
    QVERIFY(r.screen->controlsVisible());
    // Surah 2, ayah 1 is recited: its lines lie at 0.4 to 0.5 of page 2.
    QuranAudioPlaybackState reciting;
    reciting.status = QuranPlaybackStatus::playing;
    reciting.voiceId = QStringLiteral("voice");
    reciting.surahNumber = 2;
    reciting.ayahNumber = 1;
    audio.setStateForTesting(reciting);
    r.settle();

    QQuickWindow window;
    window.resize(800, 1000);
    QQuickItem view(window.contentItem());
    view.setSize(QSizeF(800, 1000));
    MushafTransformationController zoom;
    MushafPageLeafState leaf;
    leaf.setController(r.controller.get());
    leaf.setScreen(r.screen.get());
    leaf.setZoom(&zoom);
    leaf.setPage(2);
    leaf.setSize(QSizeF(800, 1000));
    leaf.setView(&view);
    leaf.componentComplete();
    for (int i = 0; i < 5 && !leaf.dataLoaded(); ++i)
        r.settle();
    QVERIFY(leaf.dataLoaded());
    const auto noted = [&] { return r.screen->imageRects().value(2); };
    const auto reported = [&] { return view.mapRectToScene(leaf.imageRect()); };
    // Laid out, the leaf reports its page image after the frame; the ayah lies well above
    // the bars, which stay.
    QVERIFY(noted().isEmpty());
    r.frame();
    QCOMPARE(noted(), reported());
    QVERIFY(r.screen->controlsVisible());

    // The pager comes to rest with the page lower on screen: the ayah now reaches the bars,
    // which make way.
    r.screen->pagerScroll(true, false);
    view.setY(500);
    r.frame();
    QVERIFY(noted() != reported());
    r.screen->pagerScroll(false, false);
    r.frame();
    QCOMPARE(noted(), reported());
    QVERIFY(!r.screen->controlsVisible());

    // A new layout (a resize) with the page back up: the bars come back.
    view.setY(0);
    leaf.setSize(QSizeF(800, 990));
    r.frame();
    QCOMPARE(noted(), reported());
    QVERIFY(r.screen->controlsVisible());

    // Back from a zoom the page is reported again.
    view.setY(500);
    QMatrix4x4 twice;
    twice.scale(2, 2);
    zoom.setValue(twice);
    r.frame();
    QVERIFY(noted() != reported());
    zoom.setValue(QMatrix4x4());
    r.frame();
    QCOMPARE(noted(), reported());
    QVERIFY(!r.screen->controlsVisible());

    // Less than half a pixel of change is not news.
    const QRectF stored = noted();
    r.screen->noteImageRect(2, stored.translated(0, 0.3).adjusted(0, 0, 0, 0.3));
    QCOMPARE(noted(), stored);
    // Another page's image high up is stored but does not bring the bars back.
    r.screen->noteImageRect(3, stored.translated(0, -500));
    QCOMPARE(r.screen->imageRects().value(3), stored.translated(0, -500));
    QVERIFY(!r.screen->controlsVisible());
    // The same for the current page does.
    r.screen->noteImageRect(2, stored.translated(0, -500));
    QVERIFY(r.screen->controlsVisible());
}

QTEST_MAIN(TestReaderScreenBars)
#include "tst_reader_screen_bars.moc"
