// The phone and tablet layouts' rules: the layout a window gets, the bar and its toast lift,
// the tabs' tour target, the rail's geometry and slide, the mini player's jumps and live flag,
// and the player accessory over a playback service on a scripted player.

#include "core/guide/guide_targets.h"
#include "core/prefs/preference_store.h"
#include "features/quran/page_view/tests/manual_ticks.h"
#include "features/quran_shell/phone/floating_rail_geometry.h"
#include "features/quran_shell/phone/floating_rail_slide.h"
#include "features/quran_shell/phone/shell_floating_transport_state.h"
#include "features/quran_shell/phone/shell_layout_rules.h"
#include "features/quran_shell/phone/shell_player_accessory.h"
#include "features/quran_audio/reciters/reciter_transport_bar_state.h"
#include "features/quran_shell/quran_shell_state.h"
#include "packages/quran_audio/tests/audio_service_rig.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

using namespace sq;
using Kind = ShellLayoutRules::Kind;

// Lets the test table hold the layout kind; like other metatype declarations it stands at global
// scope.
Q_DECLARE_METATYPE(Kind)

namespace {

// Runs the event loop while it waits, since playback commands may need it to complete. After three
// seconds it returns false, so the check fails in the calling test at the line that asked.
bool finishes(const QFuture<void>& f)
{
    return QTest::qWaitFor([&f] { return f.isFinished(); }, 3000);
}

// Both ends are included: 1 to 3 gives three items, 2 to 2 gives one. A first above the last gives
// an empty queue.
QList<QuranQueueItem> surahsOf(const QString& voice, int first, int last)
{
    QList<QuranQueueItem> out;
    for (int s = first; s <= last; ++s)
        out << QuranQueueItem{voice, s};
    return out;
}

// A rail slide whose frames the test gives.
struct Slide
{
    testing::ManualTicks* ticks = nullptr;
    std::unique_ptr<FloatingRailSlide> slide;
    // The slide takes over the ticks, so the raw pointer is read before the move and stays usable
    // as long as the slide lives. begin() sets the starting place, shown or hidden, without a
    // slide.
    explicit Slide(bool hidden)
    {
        auto t = std::make_unique<testing::ManualTicks>();
        ticks = t.get();
        slide = std::make_unique<FloatingRailSlide>(std::move(t));
        slide->begin(hidden);
    }
};

// Every resolve the accessory asks for, with the image address it passed.
struct PortraitLog
{
    QStringList resolved;
    // The callbacks write into this log, so it has to outlive the accessory; the tests declare it
    // first. Each resolve is logged as the id, a space and the address, which lets one string
    // comparison check both.
    ShellPlayerAccessory::Ports ports()
    {
        ShellPlayerAccessory::Ports p;
        p.imageUrlOf = [](const QString& id) -> std::optional<QString> {
            return QStringLiteral("https://img.example/") + id + QStringLiteral(".jpg");
        };
        p.resolvePortrait = [this](const QString& id, const QString& url) { resolved << id + u' ' + url; };
        return p;
    }
};

} // namespace

class TestShellPhoneLayouts : public QObject
{
    Q_OBJECT

private slots:
    // The desktop flag wins whatever the window's size. Without it the shorter side decides: under
    // 600 is a phone, 600 and up a tablet, so 900 by 600 is a tablet though it is lower than many
    // phones are tall. A phone has its bar when the height is at least the width, and a square
    // counts as portrait. The toast lift and the guide height are non-zero just for a phone with
    // its bar; a tablet has the navigation in its layout in both orientations, yet needs neither.
    void layoutFollowsThePlatformFlagThenTheShorterSide_data()
    {
        QTest::addColumn<bool>("desktop");
        QTest::addColumn<QSizeF>("window");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<bool>("nav");
        QTest::addColumn<double>("toastLift");
        QTest::addColumn<double>("guideHeight");
        QTest::newRow("desktop phone-sized") << true << QSizeF(390, 844) << Kind::desktop << false << 0.0 << 0.0;
        QTest::newRow("desktop wide") << true << QSizeF(1280, 860) << Kind::desktop << false << 0.0 << 0.0;
        QTest::newRow("phone portrait") << false << QSizeF(390, 844) << Kind::phone << true << 54.0 << 50.0;
        QTest::newRow("phone landscape") << false << QSizeF(844, 390) << Kind::phone << false << 0.0 << 0.0;
        QTest::newRow("phone square") << false << QSizeF(500, 500) << Kind::phone << true << 54.0 << 50.0;
        QTest::newRow("599 short side") << false << QSizeF(599, 900) << Kind::phone << true << 54.0 << 50.0;
        QTest::newRow("tablet portrait") << false << QSizeF(1024, 1366) << Kind::tablet << true << 0.0 << 0.0;
        QTest::newRow("600 short side") << false << QSizeF(900, 600) << Kind::tablet << true << 0.0 << 0.0;
    }
    void layoutFollowsThePlatformFlagThenTheShorterSide()
    {
        QFETCH(bool, desktop);
        QFETCH(QSizeF, window);
        QFETCH(Kind, kind);
        QFETCH(bool, nav);
        QFETCH(double, toastLift);
        QFETCH(double, guideHeight);
        QCOMPARE(ShellLayoutRules::kindOf(desktop, window), kind);
        QCOMPARE(ShellLayoutRules::navInLayout(kind, window), nav);
        QCOMPARE(ShellLayoutRules::toastLift(kind, window), toastLift);
        QCOMPARE(ShellLayoutRules::guideNavHeight(kind, window, 0), guideHeight);
        // The last argument adds to the bar's 50: with 34 the height is 84. Layouts without a bar
        // keep 0, so they are left out here.
        if (guideHeight > 0)
            QCOMPARE(ShellLayoutRules::guideNavHeight(kind, window, 34), 84.0);
    }

    void barItemsRunFromSettingsToTheMushafAndStandForTabsInReverse()
    {
        // The flag picks the language of the labels, false for Arabic and true for English. The
        // order of the items is the same, so the first is the settings in both.
        const QVariantList items = ShellLayoutRules::barItems(false);
        QCOMPARE(items.size(), 5);
        const QList<int> glyphs{0xF013, 0xF02E, 0xF025, 0xF19D, 0xF687};
        // Headphones are solid: the font's regular face lacks them.
        const QList<bool> regular{false, true, false, false, false};
        const QStringList symbols{"gearshape.fill", "bookmark.fill", "headphones", "graduationcap.fill", "book.closed.fill"};
        const QStringList labels{"الإعدادات", "المحفوظات", "القراء", "أدوات الدراسة", "المصحف"};
        for (int i = 0; i < 5; ++i) {
            const QVariantMap item = items.at(i).toMap();
            QCOMPARE(item.value("glyph").toInt(), glyphs.at(i));
            QCOMPARE(item.value("regular").toBool(), regular.at(i));
            QCOMPARE(item.value("symbol").toString(), symbols.at(i));
            QCOMPARE(item.value("label").toString(), labels.at(i));
        }
        QCOMPARE(ShellLayoutRules::barItems(true).first().toMap().value("label").toString(), QStringLiteral("Settings"));

        // Position p is tab 4 - p both ways: the leftmost item opens the settings, the
        // rightmost the mushaf.
        MemoryPreferenceStore prefs;
        QuranShellState shell([&prefs] { return QtFuture::makeReadyFuture<PreferenceStore*>(&prefs); });
        // Selecting takes a position in the bar, not a tab index: position 0 opens tab 4 and
        // position 3 opens tab 1. barPosition() turns the index back, so mixing up the two numbers
        // would show in all positions but the middle one.
        for (int position = 0; position < 5; ++position) {
            shell.onTabSelected(position);
            QCOMPARE(shell.index(), 4 - position);
            QCOMPARE(shell.barPosition(), position);
        }
    }

    // Two conditions have to hold together: the dark theme and a tab other than 0, the mushaf.
    // Each of the first three rows misses at least one of them and gets the plain background.
    void barColourIsTheSurfaceOnlyInDarkOffTheMushaf_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("surface");
        QTest::newRow("light mushaf") << false << 0 << false;
        QTest::newRow("light settings") << false << 4 << false;
        QTest::newRow("dark mushaf") << true << 0 << false;
        QTest::newRow("dark saved") << true << 3 << true;
    }
    void barColourIsTheSurfaceOnlyInDarkOffTheMushaf()
    {
        QFETCH(bool, dark);
        QFETCH(int, tab);
        QFETCH(bool, surface);
        const QColor background("#f5efe3"), surfaceColour("#202020");
        QCOMPARE(ShellLayoutRules::barColor(dark, tab, background, surfaceColour), surface ? surfaceColour : background);
    }

    // Tab 0, the mushaf, and tab 2, the reciters, are left out of the clearance. The lift of 48
    // for a bar without a bottom inset is the same value the transport tests below use.
    void onlyStudySavedAndSettingsClearThePlayer()
    {
        QList<int> wrapped;
        for (int tab = 0; tab < 5; ++tab) {
            if (ShellLayoutRules::wrapsInPlayerClearance(tab))
                wrapped << tab;
        }
        QCOMPARE(wrapped, (QList<int>{1, 3, 4}));
        QCOMPARE(ShellLayoutRules::floatingLift(ShellLayoutRules::navBarHeight(0)), 48.0);
    }

    void tabsTourTargetIsTheBarBandWhileTheBarShows()
    {
        MemoryPreferenceStore prefs;
        QuranShellState shell([&prefs] { return QtFuture::makeReadyFuture<PreferenceStore*>(&prefs); });
        // The target's rectangle is worked out from the window size and the bar height, so both
        // have to be known: 844 - 50 = 794 is its top, and it spans the full width of 390.
        shell.setWindowWidth(390);
        shell.setWindowHeight(844);
        QCOMPARE(shell.tabsGuideRect(), std::nullopt);
        // Registers the target, but with no bar height yet it still has no rectangle. The two
        // conditions are independent: a height of 0 takes the rectangle away, and so does leaving,
        // even with the height back at 50.
        shell.start();
        GuideTargets::setWindowRectForTesting(QRectF(0, 0, 390, 844));
        QCOMPARE(GuideTargets::rectOf("shell.tabs"), std::nullopt);
        shell.setGuideNavHeight(50);
        QCOMPARE(GuideTargets::rectOf("shell.tabs"), std::optional<QRectF>(QRectF(0, 794, 390, 50)));
        shell.setGuideNavHeight(0);
        QCOMPARE(GuideTargets::rectOf("shell.tabs"), std::nullopt);
        shell.setGuideNavHeight(50);
        shell.leave();
        QCOMPARE(shell.tabsGuideRect(), std::nullopt);
        // The window rectangle is static and shared by later tests, so it is put back to unset.
        GuideTargets::setWindowRectForTesting(std::nullopt);
    }

    // The lane is the height less 8 at each end and the top and bottom insets. Five slots share
    // the lane less 16, held between 50 and 62 each, so the capsule is 5 · 50 + 16 = 266 to 5 · 62
    // + 16 = 326 high. The pill is 6 shorter than its slot and starts at 11 plus the slots above
    // it: with the fifth selected, 11 + 4 · 62 = 259. The column is 92 plus the right inset, and
    // the travel is 16 more than the column.
    void railGeometry_data()
    {
        QTest::addColumn<double>("height");
        QTest::addColumn<QMarginsF>("insets"); // left unused; top, right, bottom
        QTest::addColumn<int>("selected");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("extent");
        QTest::addColumn<QRectF>("capsule");
        QTest::addColumn<QRectF>("pill");
        QTest::addColumn<double>("travel");
        // A lane of 1350 (> 326) keeps 62 and centres the capsule: (1350 - 326) / 2 above.
        QTest::newRow("tall lane") << 1366.0 << QMarginsF() << 0 << 92.0 << 62.0 << QRectF(8, 520, 72, 326)
                                   << QRectF(6, 11, 60, 56) << 108.0;
        QTest::newRow("tall lane, mushaf selected") << 1366.0 << QMarginsF() << 4 << 92.0 << 62.0
                                                    << QRectF(8, 520, 72, 326) << QRectF(6, 259, 60, 56) << 108.0;
        // A lane of 234 (< 266) keeps 50; the 266 capsule reaches 16 past each end.
        QTest::newRow("short lane") << 250.0 << QMarginsF() << 2 << 92.0 << 50.0 << QRectF(8, -8, 72, 266)
                                    << QRectF(6, 111, 60, 44) << 108.0;
        // (316 - 16 - 16) / 5 = 56.8, between the bounds.
        QTest::newRow("between") << 316.0 << QMarginsF() << 1 << 92.0 << 56.8 << QRectF(8, 8, 72, 300)
                                 << QRectF(6, 67.8, 60, 50.8) << 108.0;
        // Insets: top 20 and bottom 30 pad the lane, the right one widens the column and the travel.
        QTest::newRow("insets") << 1000.0 << QMarginsF(0, 20, 24, 30) << 0 << 116.0 << 62.0
                                << QRectF(8, 28 + (934 - 326) / 2.0, 72, 326) << QRectF(6, 11, 60, 56) << 132.0;
    }
    void railGeometry()
    {
        QFETCH(double, height);
        QFETCH(QMarginsF, insets);
        QFETCH(int, selected);
        QFETCH(double, width);
        QFETCH(double, extent);
        QFETCH(QRectF, capsule);
        QFETCH(QRectF, pill);
        QFETCH(double, travel);
        // The insets are passed as top, bottom, right, which differs from the order QMarginsF
        // holds them in; the left one has no place here.
        const FloatingRailLayout l = FloatingRailGeometry::layoutOf(height, insets.top(), insets.bottom(), insets.right(), selected);
        QCOMPARE(l.width, width);
        QVERIFY(qFuzzyCompare(l.extent, extent));
        QCOMPARE(l.capsule, capsule);
        QCOMPARE(l.pill, pill);
        QCOMPARE(l.travel, travel);
        // Centred: as much lane above the capsule as below it.
        QVERIFY(qFuzzyCompare(1 + l.capsule.top() - l.lane.top(), 1 + l.lane.bottom() - l.capsule.bottom()));
        // The lane ends 12 short of the right inset: 92 - 12 = 80, which is also the capsule's
        // right edge at 8 + 72. With an inset of 24 the column is 116 wide and the lane still ends
        // at 80.
        QCOMPARE(l.lane.right(), l.width - insets.right() - 12);
    }

    // A square window counts as landscape here, while the phone's bar treats it as portrait.
    void readerMediaClearsTheRailUnlessStrictlyPortrait_data()
    {
        QTest::addColumn<QSizeF>("window");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("portrait") << QSizeF(1024, 1366) << false;
        QTest::newRow("square") << QSizeF(800, 800) << true;
        QTest::newRow("landscape") << QSizeF(1366, 1024) << true;
    }
    void readerMediaClearsTheRailUnlessStrictlyPortrait()
    {
        QFETCH(QSizeF, window);
        QFETCH(bool, cleared);
        const QMarginsF insets(4, 20, 10, 30);
        // Both sides grow by the 92 of a rail column without insets: 4 + 92 = 96 and 10 + 92 =
        // 102. Top and bottom stay, and in portrait the reader's insets come back untouched.
        QCOMPARE(FloatingRailGeometry::clearOf(insets), QMarginsF(96, 20, 102, 30));
        QCOMPARE(FloatingRailGeometry::readerMedia(window, insets), cleared ? QMarginsF(96, 20, 102, 30) : insets);
    }

    void railDarknessIsTheStandardEstimate_data()
    {
        QTest::addColumn<QColor>("background");
        QTest::addColumn<bool>("dark");
        QTest::newRow("black") << QColor(Qt::black) << true;
        QTest::newRow("white") << QColor(Qt::white) << false;
        // (L + 0.05)^2 = 0.15 falls between these two greys.
        QTest::newRow("just dark") << QColor("#9d9d9d") << true;
        // One step of grey crosses the bound: with sRGB relative luminance as L, the squared term
        // is about 0.1499 for #9d9d9d and 0.1536 for #9e9e9e. A rounder formula for brightness
        // could pass the other rows and fail on this pair.
        QTest::newRow("just light") << QColor("#9e9e9e") << false;
        QTest::newRow("paper") << QColor("#f4ecd8") << false;
        QTest::newRow("night") << QColor("#1c1b19") << true;
    }
    void railDarknessIsTheStandardEstimate()
    {
        QFETCH(QColor, background);
        QFETCH(bool, dark);
        QCOMPARE(FloatingRailGeometry::isDarkChrome(background), dark);
        // Colours keep 16 bits a channel.
        QVERIFY(qAbs(FloatingRailGeometry::pillColor(dark).alphaF() - (dark ? 0.12f : 0.5f)) < 1e-4f);
        const QColor accent("#b08d3c"), ink("#222222");
        QCOMPARE(FloatingRailGeometry::itemColor(true, dark, accent, ink), accent);
        // A selected item has the accent on either background; the ink colour is used on light
        // ones only, and on dark ones an unselected item is white.
        QCOMPARE(FloatingRailGeometry::itemColor(false, dark, accent, ink), dark ? QColor(Qt::white) : ink);
    }

    // Hiding multiplies the starting value by 1 - t³, showing closes the gap to 1 by 1 - (1 - t)³.
    // Halfway both factors are 0.875: hiding from 0.5 gives 0.5 · 0.875 = 0.4375, showing from 0.5
    // gives 0.5 + 0.5 · 0.875 = 0.9375. The full 250 ms apply wherever the slide starts, and a
    // time past the end stays at the target.
    void slideValueEasesFromWhereItIs_data()
    {
        QTest::addColumn<double>("from");
        QTest::addColumn<bool>("hiding");
        QTest::addColumn<int>("ms");
        QTest::addColumn<double>("value");
        QTest::newRow("hide starts") << 1.0 << true << 0 << 1.0;
        QTest::newRow("hide halfway, ease-in") << 1.0 << true << 125 << 0.875;
        QTest::newRow("hide done") << 1.0 << true << 250 << 0.0;
        QTest::newRow("show halfway, ease-out") << 0.0 << false << 125 << 0.875;
        QTest::newRow("show done") << 0.0 << false << 250 << 1.0;
        QTest::newRow("show from halfway") << 0.5 << false << 125 << 0.9375;
        QTest::newRow("hide from halfway") << 0.5 << true << 125 << 0.4375;
        QTest::newRow("past the end") << 0.3 << false << 400 << 1.0;
    }
    void slideValueEasesFromWhereItIs()
    {
        QFETCH(double, from);
        QFETCH(bool, hiding);
        QFETCH(int, ms);
        QFETCH(double, value);
        QCOMPARE(FloatingRailSlide::valueAt(from, hiding, ms), value);
        // The offset is the hidden part of the travel: at 0.875 the rail is 0.125 · 108 = 13.5
        // away from its place.
        QCOMPARE(FloatingRailGeometry::offsetAt(value, 108), (1 - value) * 108);
    }

    void railHidesAtOnceForPointersAndSlidesOutOver250Ms()
    {
        Slide s(false);
        FloatingRailSlide& slide = *s.slide;
        QCOMPARE(slide.value(), 1.0);
        QVERIFY(slide.acceptsPointers());
        slide.setHidden(true);
        // Pointers go at once, the rail stays in layout while it slides.
        QVERIFY(!slide.acceptsPointers());
        QVERIFY(slide.inLayout());
        QVERIFY(slide.sliding());
        s.ticks->advance(125);
        QCOMPARE(slide.value(), 0.875);
        QVERIFY(slide.inLayout());
        // Brings the total to 249 ms, one short of the end: the rail must still be laid out, or
        // its last frames would be cut. The next millisecond ends the slide, takes the rail out of
        // the layout and stops the ticks.
        s.ticks->advance(124);
        QVERIFY(slide.value() > 0);
        QVERIFY(slide.inLayout());
        s.ticks->advance(1);
        QCOMPARE(slide.value(), 0.0);
        QVERIFY(!slide.inLayout());
        QVERIFY(!slide.sliding());
        QVERIFY(!s.ticks->isRunning());
    }

    void railMadeHiddenStartsOffstageAndSlidesInOnShow()
    {
        Slide s(true);
        FloatingRailSlide& slide = *s.slide;
        QCOMPARE(slide.value(), 0.0);
        QVERIFY(!slide.inLayout());
        QVERIFY(!slide.acceptsPointers());
        // Pointers are accepted from the moment it is told to show, before it has moved.
        slide.setHidden(false);
        QVERIFY(slide.acceptsPointers());
        s.ticks->advance(125);
        QCOMPARE(slide.value(), 0.875);
        // Told to hide halfway: back from where it is, ease-in.
        slide.setHidden(true);
        // The turn starts a new 250 ms from 0.875, so halfway the value is 0.875 · 0.875 =
        // 0.765625, and another 125 ms bring it to 0.
        s.ticks->advance(125);
        QCOMPARE(slide.value(), FloatingRailSlide::valueAt(0.875, true, 125));
        s.ticks->advance(125);
        QCOMPARE(slide.value(), 0.0);

        // Made shown: in place at once, nothing to slide.
        Slide shown(false);
        QCOMPARE(shown.slide->value(), 1.0);
        QVERIFY(!shown.ticks->isRunning());
    }

    // Changes of visibility take effect at once, with no frames given: t ends at 1 or 0, never in
    // between. What counts is the last visibility set, so going out and coming back in leaves the
    // transport live and laid out.
    void transportJumpsAndFreezesOnlyAtRestOutOfView_data()
    {
        QTest::addColumn<bool>("initiallyVisible");
        QTest::addColumn<QList<bool>>("changes");
        QTest::addColumn<double>("t");
        QTest::addColumn<bool>("live");
        QTest::addColumn<bool>("inLayout");
        QTest::newRow("made visible") << true << QList<bool>{} << 1.0 << true << true;
        QTest::newRow("made on the mushaf tab") << false << QList<bool>{} << 0.0 << false << false;
        QTest::newRow("mushaf entered") << true << QList<bool>{false} << 0.0 << false << false;
        QTest::newRow("mushaf left") << false << QList<bool>{true} << 1.0 << true << true;
        QTest::newRow("in and out") << true << QList<bool>{false, true} << 1.0 << true << true;
        QTest::newRow("visible again, unchanged") << true << QList<bool>{true} << 1.0 << true << true;
    }
    void transportJumpsAndFreezesOnlyAtRestOutOfView()
    {
        QFETCH(bool, initiallyVisible);
        QFETCH(QList<bool>, changes);
        QFETCH(double, t);
        QFETCH(bool, live);
        QFETCH(bool, inLayout);
        ShellFloatingTransportState transport;
        transport.setLift(48);
        // Set before begin(), this is the starting place; the changes after it are the jumps under
        // test.
        transport.setVisible(initiallyVisible);
        transport.begin();
        for (bool visible : changes)
            transport.setVisible(visible);
        QCOMPARE(transport.t(), t);
        QCOMPARE(transport.live(), live);
        QCOMPARE(transport.inLayout(), inLayout);
        // In view the bar sits at the lift; out of view it is at -96, whatever the lift was set
        // to.
        QCOMPARE(transport.bottom(), t == 1 ? 48.0 : -96.0);
    }

    void transportBottomEasesBetweenLiftAndOffstage()
    {
        // The way from 48 down to -96 is 144 long, and t is eased before it is applied: half of t
        // has already covered 0.875 of the way, which leaves 18 below the lift, so 30.
        QCOMPARE(ShellFloatingTransportState::bottomAt(1, 48), 48.0);
        QCOMPARE(ShellFloatingTransportState::bottomAt(0, 48), -96.0);
        // (1 - easeOutCubic(0.5)) = 0.125 of 144 below the lift.
        QCOMPARE(ShellFloatingTransportState::bottomAt(0.5, 48), 30.0);

        ShellFloatingTransportState transport;
        transport.begin();
        QObject first, second;
        transport.setExpandedOwner(&first);
        // Taken after the first owner is set, so that the checks count from there: naming the same
        // owner again leaves the generation alone, another owner raises it by one. The objects
        // serve as identities and nothing else.
        const int generation = transport.laneGeneration();
        transport.setExpandedOwner(&first);
        QCOMPARE(transport.laneGeneration(), generation);
        transport.setExpandedOwner(&second);
        QCOMPARE(transport.laneGeneration(), generation + 1);
    }

    void accessoryFollowsTheCurrentItemAndKeepsItWhenIdle()
    {
        testing::AudioServiceRig rig;
        PortraitLog log;
        ShellPlayerAccessory accessory(rig.service.get(), log.ports());
        QSignalSpy ids(&accessory, &ShellPlayerAccessory::reciterIdChanged);
        QVERIFY(accessory.hasService());
        QCOMPARE(accessory.reciterId(), std::nullopt);
        QVERIFY(!accessory.queueActive());
        QVERIFY(log.resolved.isEmpty());

        const QString voice = rig.voice();
        // Starts at index 1, the second of three surahs of one voice, which leaves a next item for
        // the step further down.
        QVERIFY(finishes(rig.service->playQueue(surahsOf(voice, 1, 3), 1)));
        QVERIFY(accessory.queueActive());
        QCOMPARE(accessory.reciterId(), std::optional<QString>(voice));
        QCOMPARE(ids.count(), 1);
        // The number of resolves isn't fixed, just that there is one; the last must pair the id
        // with the address made for that same id.
        QVERIFY(!log.resolved.isEmpty());
        QCOMPARE(log.resolved.last(), voice + QStringLiteral(" https://img.example/") + voice + QStringLiteral(".jpg"));

        // Playback going on (positions, the next item of the same voice) tells nobody.
        rig.player->tick(std::chrono::milliseconds(500));
        // Moves on to surah 3 of the same voice. The id is the same, so its signal stays at one.
        QVERIFY(finishes(rig.service->next()));
        QCOMPARE(ids.count(), 1);

        // Idle: the id stays and nothing more is resolved.
        QVERIFY(finishes(rig.service->playQueue({})));
        QVERIFY(!accessory.queueActive());
        QCOMPARE(accessory.reciterId(), std::optional<QString>(voice));
        QCOMPARE(ids.count(), 1);
        const qsizetype resolvedWhileActive = log.resolved.size();
        rig.player->tick(std::chrono::milliseconds(900));
        QCOMPARE(log.resolved.size(), resolvedWhileActive);

        // Disposed: it follows nothing more.
        accessory.dispose();
        QVERIFY(finishes(rig.service->playQueue(surahsOf(voice, 2, 2))));
        QVERIFY(!accessory.queueActive());
        QCOMPARE(log.resolved.size(), resolvedWhileActive);
    }

    void accessoryWithoutAServiceStaysInert()
    {
        PortraitLog log;
        // With a null service the accessory has to start without an id, an active queue or a
        // resolve; reciterIdValue() then gives an invalid QVariant.
        ShellPlayerAccessory accessory(nullptr, log.ports());
        QVERIFY(!accessory.hasService());
        QVERIFY(!accessory.queueActive());
        QCOMPARE(accessory.reciterIdValue(), QVariant());
        QVERIFY(log.resolved.isEmpty());
    }

    // All three have to hold: a status other than idle, a surah number, and an index that points
    // at an item. There are two items, so 0 and 1 are in range while -1 and 2 are not. An error
    // leaves the queue active, in line with a paused one.
    void queueActiveNeedsStatusSurahAndACurrentItem_data()
    {
        QTest::addColumn<QuranPlaybackStatus>("status");
        QTest::addColumn<bool>("surah");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("active");
        QTest::newRow("playing") << QuranPlaybackStatus::playing << true << 0 << true;
        QTest::newRow("paused") << QuranPlaybackStatus::paused << true << 1 << true;
        QTest::newRow("error") << QuranPlaybackStatus::error << true << 1 << true;
        QTest::newRow("idle") << QuranPlaybackStatus::idle << true << 0 << false;
        QTest::newRow("no surah") << QuranPlaybackStatus::playing << false << 0 << false;
        QTest::newRow("no current item") << QuranPlaybackStatus::playing << true << -1 << false;
        QTest::newRow("index past the items") << QuranPlaybackStatus::playing << true << 2 << false;
    }
    void queueActiveNeedsStatusSurahAndACurrentItem()
    {
        QFETCH(QuranPlaybackStatus, status);
        QFETCH(bool, surah);
        QFETCH(int, index);
        QFETCH(bool, active);
        QuranQueueSnapshot s;
        s.items = makeQueueItems({QuranQueueItem{"a", 1}, QuranQueueItem{"b", 2}});
        s.status = status;
        s.currentIndex = index;
        if (surah)
            s.surahNumber = 1;
        QCOMPARE(ShellPlayerAccessory::isQueueActive(s), active);
    }

    // The shell's mini player is the transport bar: it follows the queue, and while the shell
    // says it is not live it keeps its last bar through playback reports.
    void transportBarShowsTheSurahAndKeepsItsLastBarWhileNotLive()
    {
        testing::AudioServiceRig rig;
        ReciterTransportBarState bar;
        bar.setService(rig.service.get());
        QVERIFY(!bar.shown());
        // No start index is given, so the first item plays and the title shows surah 2.
        QVERIFY(finishes(rig.service->playQueue(surahsOf(rig.voice(), 2, 3))));
        QVERIFY(bar.shown());
        QCOMPARE(bar.titleSurah(), 2);
        QVERIFY(bar.title().startsWith(QStringLiteral("سورة ")));
        QVERIFY(bar.playing());

        // Not live: playback reports build nothing; a new queue snapshot still does.
        bar.setLive(false);
        // The baseline for both checks below: seven position reports must leave it unchanged, and
        // the pause must raise it.
        const int rebuilds = bar.rebuilds();
        for (int ms = 100; ms <= 700; ms += 100)
            rig.player->tick(std::chrono::milliseconds(ms));
        QCOMPARE(bar.rebuilds(), rebuilds);
        // The pause changes the queue's status, not just the position, so the bar is rebuilt
        // although it isn't live and stops showing as playing. The surah in the title stays at 2.
        QVERIFY(finishes(rig.service->pause()));
        QVERIFY(bar.rebuilds() > rebuilds);
        QVERIFY(!bar.playing());
        QCOMPARE(bar.titleSurah(), 2);
        bar.setLive(true);
        // The empty queue leaves nothing to show, so the bar goes away.
        QVERIFY(finishes(rig.service->playQueue({})));
        QVERIFY(!bar.shown());
    }
};

QTEST_MAIN(TestShellPhoneLayouts)
#include "tst_shell_phone_layouts.moc"
