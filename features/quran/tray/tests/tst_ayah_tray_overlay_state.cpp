#include "features/quran/tray/ayah_tray_cards.h"
#include "features/quran/tray/ayah_tray_overlay_state.h"
#include "features/quran/tray/tests/tray_test_room_host.h"
#include "features/quran/tray_tools/tray_tools.h"

#include "core/async/clock.h"
#include "core/numerals/numerals.h"
#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "core/schedule/frame_scheduler.h"
#include "data/quran_notes/quran_notes_repository.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <memory>

using namespace sq;
using namespace Qt::Literals::StringLiterals;

namespace {

// Three printed lines of an ayah whose middle line is at `y` in an area of `size`.
QVariantList overlayTestLines(QSizeF size, double y)
{
    QVariantList lines;
    for (int i = -1; i <= 1; ++i)
        lines.append(QRectF(24, y + i * 38 - 15, size.width() - 48, 30));
    return lines;
}

struct OverlayRig
{
    explicit OverlayRig(QSizeF size, double y, double panelWidth = 0, bool inSpread = false)
        : overlay(clock, scheduler)
    {
        overlay.setAreaSize(size);
        overlay.setPanelWidth(panelWidth);
        overlay.setInSpread(inSpread);
        overlay.setAyahLineRects(overlayTestLines(size, y));
        overlay.setAnchorRect(QRectF(size.width() / 2 - 26, y - 26, 52, 52));
        overlay.setAyahText(u"ٱللَّهُ لَآ إِلَٰهَ إِلَّا هُوَ ٱلۡحَيُّ ٱلۡقَيُّومُۚ"_s);
        overlay.setSurah(2);
        overlay.setAyah(255);
        // The page plans the tray's room as the reader's hosts do, again at each detent step.
        const auto plan = [this, size, y, panelWidth, inSpread] {
            overlay.setHostRoom(testing::trayTestRoom(size, overlayTestLines(size, y), overlay.anchorRect(), overlay.detent(),
                                                      overlay.heldHeightValue(), overlay.compact(), inSpread, panelWidth));
        };
        plan();
        QObject::connect(&overlay, &AyahTrayOverlayState::roomAskChanged, &overlay, plan);
    }

    ManualClock clock;
    FrameScheduler scheduler{clock};
    AyahTrayOverlayState overlay;
};

} // namespace

class TstAyahTrayOverlayState : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Preferences::installForTesting(std::make_unique<MemoryPreferenceStore>());
        QuranNotesRepository::installSharedForTesting(std::make_unique<QuranNotesRepository>(u":memory:"_s));
    }
    void cleanupTestCase() { QuranNotesRepository::installSharedForTesting(nullptr); }
    void init()
    {
        AyahTrayCards::resetForTesting();
        AyahTrayExit::docked() = false;
        AyahTrayExit::velocity() = 0;
    }

    void takesTheFormOfTheWindow_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<double>("ayahY");
        QTest::addColumn<double>("panelWidth");
        QTest::addColumn<bool>("inSpread");
        QTest::addColumn<QString>("form");
        QTest::addColumn<bool>("docked");
        QTest::newRow("1280 × 860: wide, beside the ayah") << QSizeF(1280, 860) << 420.0 << 0.0 << false << u"wide"_s << false;
        QTest::newRow("700 × 900, a middle ayah floats") << QSizeF(700, 900) << 330.0 << 0.0 << false << u"column"_s << false;
        QTest::newRow("700 × 900, a low ayah docks") << QSizeF(700, 900) << 780.0 << 0.0 << false << u"column"_s << true;
        QTest::newRow("1000 × 560 with a panel") << QSizeF(1000, 560) << 300.0 << 360.0 << false << u"side"_s << false;
        QTest::newRow("a spread page is wide") << QSizeF(500, 760) << 300.0 << 0.0 << true << u"wide"_s << false;
        QTest::newRow("900 × 850 is wide") << QSizeF(900, 850) << 300.0 << 0.0 << false << u"wide"_s << false;
    }
    void takesTheFormOfTheWindow()
    {
        QFETCH(QSizeF, size);
        QFETCH(double, ayahY);
        QFETCH(double, panelWidth);
        QFETCH(bool, inSpread);
        OverlayRig rig(size, ayahY, panelWidth, inSpread);
        QTEST(rig.overlay.form(), "form");
        QTEST(rig.overlay.docked(), "docked");
        QVERIFY(rig.overlay.cardHeightNow() > 0);
        QVERIFY(rig.overlay.detailShown());
        QCOMPARE(rig.overlay.cardCount(), 9);
        setNumeralsUseEastern(true);
        QCOMPARE(rig.overlay.title(), u"٢ ٢٥٥"_s);
        setNumeralsUseEastern(false);
        QCOMPARE(rig.overlay.title(), u"2 255"_s);
    }

    // The tray is its own host for the detent: a tap steps it and plans a taller dock.
    void grabberTapStepsTheDetentAndReplansTheDock()
    {
        OverlayRig rig(QSizeF(700, 900), 780);
        QVERIFY(rig.overlay.docked());
        QVERIFY(rig.overlay.grabAllowed());
        const double low = rig.overlay.cardHeightNow();
        rig.overlay.grabberTap();
        QCOMPARE(rig.overlay.detent(), 1);
        QVERIFY(rig.overlay.cardHeightNow() > low + 20);
        rig.overlay.grabberTap();
        rig.overlay.grabberTap();
        QCOMPARE(rig.overlay.detent(), 0);
        QCOMPARE(rig.overlay.cardHeightNow(), low);
    }

    // The host hears of each detent step (and of no step that moves nothing), with no held
    // height after a step.
    void aDetentStepAsksTheHostForRoom()
    {
        OverlayRig rig(QSizeF(700, 900), 780);
        QSignalSpy asked(&rig.overlay, &AyahTrayOverlayState::roomAskChanged);
        rig.overlay.grabberTap();
        QCOMPARE(asked.count(), 1);
        QCOMPARE(rig.overlay.detent(), 1);
        QVERIFY(rig.overlay.heldHeightValue().isNull());
        rig.overlay.grabberTap();
        rig.overlay.grabberTap();
        QCOMPARE(asked.count(), 3);
        QCOMPARE(rig.overlay.detent(), 0);
        rig.overlay.setSurah(2);
        QCOMPARE(asked.count(), 3);
    }

    // A drag follows the finger while it lasts; its end picks the detent and springs.
    void dragFollowsTheFingerAndItsEndStepsUp()
    {
        OverlayRig rig(QSizeF(700, 900), 780);
        const double start = rig.overlay.cardHeightNow();
        rig.overlay.grabberDrag(-30);
        rig.overlay.grabberDrag(-20);
        QVERIFY(rig.overlay.dragging());
        QCOMPARE(rig.overlay.cardHeightNow(), start + 50);
        rig.overlay.grabberEnd(0);
        QVERIFY(!rig.overlay.dragging());
        QCOMPARE(rig.overlay.detent(), 1);
        // The release spring starts with the finger's speed: its easing leaves the rest curve.
        QVERIFY(rig.overlay.cardHeightNow() > start + 20);
    }

    void flickDownAtDetentZeroDismissesSlidingOut()
    {
        OverlayRig rig(QSizeF(700, 900), 780);
        QSignalSpy closing(&rig.overlay, &AyahTrayOverlayState::closeRequested);
        rig.overlay.grabberDrag(20);
        rig.overlay.grabberEnd(1400);
        QCOMPARE(closing.count(), 1);
        QCOMPARE(closing.at(0).at(0).toBool(), true);
        QCOMPARE(closing.at(0).at(1).toDouble(), 1400.0);
        // Nothing moves once the tray is closing.
        const double height = rig.overlay.cardHeightNow();
        rig.overlay.setAnchorRect(QRectF(10, 10, 52, 52));
        QCOMPARE(rig.overlay.cardHeightNow(), height);

        OverlayRig floating(QSizeF(700, 900), 330);
        QSignalSpy fading(&floating.overlay, &AyahTrayOverlayState::closeRequested);
        floating.overlay.grabberDrag(floating.overlay.cardAbove() ? -20 : 20);
        floating.overlay.grabberEnd(floating.overlay.cardAbove() ? -1400 : 1400);
        QCOMPARE(fading.count(), 1);
        QCOMPARE(fading.at(0).at(0).toBool(), false);
    }

    void carouselPageWritesTheShownCard()
    {
        OverlayRig rig(QSizeF(700, 900), 330);
        QSignalSpy jumps(&rig.overlay, &AyahTrayOverlayState::jumpToCardRequested);
        rig.overlay.openCard(3);
        QCOMPARE(jumps.count(), 1);
        QCOMPARE(jumps.at(0).at(0).toInt(), 3);
        rig.overlay.carouselPage(2.6);
        QCOMPARE(AyahTrayCards::shownCard(), 3);
        QCOMPARE(rig.overlay.cardIndex(), 3);
        rig.overlay.carouselPage(40);
        QCOMPARE(rig.overlay.cardIndex(), rig.overlay.cardCount() - 1);
        rig.overlay.carouselPage(qQNaN());
        QCOMPARE(rig.overlay.cardIndex(), 0);
    }

    // A fit queued after the frame, then the view goes: nothing runs against the gone tray.
    void aFitQueuedForAGoneTrayDoesNothing()
    {
        ManualClock clock;
        FrameScheduler scheduler{clock};
        {
            auto overlay = std::make_unique<AyahTrayOverlayState>(clock, scheduler);
            overlay->setAreaSize(QSizeF(700, 900));
            overlay->setAnchorRect(QRectF(300, 760, 52, 52));
            overlay->setSurah(2);
            overlay->setAyah(255);
            overlay->recordScrollMetrics(1, 0, 200);
            overlay->scheduleFit();
            QCOMPARE(scheduler.pendingCount(), 1);
            overlay->dispose();
            overlay.reset();
        }
        scheduler.frameDone();
        QCOMPARE(scheduler.pendingCount(), 0);
    }

    // A tray its host keeps between selections: closed, it holds no loads and leaves the
    // inputs of the next selection alone; opened again, it starts anew for them, at the first
    // detent and springing in, with nothing of the last opening's ask.
    void aClosedTrayRestsAndOpensAnewForTheNextAyah()
    {
        OverlayRig rig(QSizeF(700, 900), 780);
        AyahTrayOverlayState& overlay = rig.overlay;
        QVERIFY(overlay.docked());
        overlay.grabberTap();
        QCOMPARE(overlay.detent(), 1);
        QSignalSpy springs(&overlay, &AyahTrayOverlayState::springInRequested);
        QSignalSpy reopened(&overlay, &AyahTrayOverlayState::reopened);

        overlay.setOpen(false);
        QVERIFY(!overlay.tray()->mounted());
        overlay.setAyah(256);
        QCoreApplication::processEvents();
        QCOMPARE(springs.count(), 0);
        QCOMPARE(overlay.tray()->inputs().ayah, 255);

        overlay.setOpen(true);
        // Started at once for the inputs handed in while it rested, so a call in the same
        // turn finds it started.
        QVERIFY(overlay.tray()->mounted());
        QCOMPARE(reopened.count(), 1);
        QCOMPARE(springs.count(), 1);
        QCOMPARE(overlay.tray()->inputs().ayah, 256);
        QCOMPARE(overlay.detent(), 0);
        QVERIFY(!overlay.heldHeightValue().isValid());
        QCOMPARE(overlay.title(), u"2 256"_s);
        QVERIFY(overlay.cardHeightNow() > 0);
        QCoreApplication::processEvents();
        QCOMPARE(reopened.count(), 1);

        // Closed and opened at once again: one start, for the inputs it has then; an ayah
        // after that is a walk of the open tray.
        overlay.setOpen(false);
        overlay.setAyah(257);
        overlay.setOpen(true);
        QCOMPARE(reopened.count(), 2);
        QCOMPARE(springs.count(), 2);
        QCOMPARE(overlay.tray()->inputs().ayah, 257);
        overlay.setAyah(258);
        QCoreApplication::processEvents();
        QCOMPARE(reopened.count(), 2);
        QCOMPARE(overlay.tray()->inputs().ayah, 258);
    }

    void easingKeepsTheSpringsCourse_data()
    {
        QTest::addColumn<double>("velocity");
        QTest::newRow("at rest") << 0.0;
        QTest::newRow("a slow release") << 4.0;
        QTest::newRow("a fast release") << 17.0;
    }
    void easingKeepsTheSpringsCourse()
    {
        QFETCH(double, velocity);
        const AyahTraySpringCurve curve(velocity, 450);
        const QEasingCurve easing = ayahTrayEasingOf(curve);
        for (double t = 0; t <= 1.0001; t += 0.05)
            QVERIFY2(std::abs(easing.valueForProgress(t) - curve.transform(t)) < 0.01,
                     qPrintable(u"t %1: %2 vs %3"_s.arg(t).arg(easing.valueForProgress(t)).arg(curve.transform(t))));
    }

    // Without a carousel opening the word study only remembers the page and the back moves
    // nothing; with one, the back goes to the remembered page, kept across an ayah walk.
    void wordStudyReturnsToItsPage()
    {
        TrayTools::setMode(TrayMode::Full);
        QTRY_VERIFY(TrayTools::mode() == TrayMode::Full);
        OverlayRig rig(QSizeF(700, 900), 330);
        rig.overlay.setHasWordCard(true);
        const QList<TrayTool> tools = rig.overlay.cardTools();
        const int wordStudyPage = int(tools.indexOf(TrayTool::WordStudy)) + 1;
        QVERIFY(wordStudyPage > 0);
        const int from = wordStudyPage > 3 ? 3 : wordStudyPage + 2;
        QSignalSpy jumps(&rig.overlay, &AyahTrayOverlayState::jumpToCardRequested);
        rig.overlay.carouselPage(from);
        rig.overlay.openWordStudy();
        QCOMPARE(rig.overlay.wordStudyReturn(), from);
        rig.overlay.backFromWordStudy();
        QCOMPARE(jumps.count(), 0);

        rig.overlay.setCarouselAttached(true);
        rig.overlay.openWordStudy();
        QCOMPARE(jumps.count(), 1);
        QCOMPARE(jumps.last().first().toInt(), wordStudyPage);
        rig.overlay.carouselPage(wordStudyPage);
        rig.overlay.setAyah(256);
        rig.overlay.backFromWordStudy();
        QCOMPARE(jumps.last().first().toInt(), from);
        TrayTools::setMode(TrayMode::Compact);
        QTRY_VERIFY(TrayTools::mode() == TrayMode::Compact);
    }

    void headerRulesReachTheView()
    {
        OverlayRig rig(QSizeF(700, 900), 330);
        const QVariantMap expand = rig.overlay.headerLayout(false, true, false, true, false);
        QCOMPARE(expand.value(u"subtitle"_s).toBool(), false);
        QCOMPARE(expand.value(u"paddingTop"_s).toDouble(), 2.0);
        const QVariantMap plain = rig.overlay.headerLayout(false, true, false, false, false);
        QCOMPARE(plain.value(u"subtitle"_s).toBool(), true);
        QCOMPARE(plain.value(u"paddingTop"_s).toDouble(), 10.0);
        QVERIFY(!AyahTrayOverlayState::copyShown(u"  \n"_s));
    }
};

QTEST_GUILESS_MAIN(TstAyahTrayOverlayState)
#include "tst_ayah_tray_overlay_state.moc"
