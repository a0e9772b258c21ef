// The leaf's hover glow and its guided-tour hooks over a small page of four ayahs on their
// own lines: the glow on one ayah, the crossfade to another from at most 0.6, what clears it
// (the chrome's bands, a selection, an arming range, no mouse), one hit test per move; the
// tour's ayah, its two ayahs at the page's end, the surah header's gap and the sample tray.

#include "core/guide/guide_actions.h"
#include "core/guide/guide_targets.h"
#include "features/quran/overlays/ayah_ink_lines.h"
#include "features/quran/reader/leaf_guide_hooks.h"
#include "features/quran/reader/leaf_hover.h"

#include <QtTest/QTest>

using namespace sq;

namespace {

constexpr int kPage = 50;
const QRectF kImage(0, 0, 600, 1000);

LibyanAyahRegion ayah(int surah, int number, double y0, double y1)
{
    const LibyanRegionSegment line({{0.1, y0}, {0.9, y0}, {0.9, y1}, {0.1, y1}});
    return LibyanAyahRegion{surah, number, kPage, {LibyanPageRegion{kPage, {line}}}};
}

// Surah 9's last two ayahs, a header gap, surah 10's first two.
QList<LibyanAyahRegion> page()
{
    return {ayah(9, 128, 0.10, 0.15), ayah(9, 129, 0.20, 0.25), ayah(10, 1, 0.40, 0.45), ayah(10, 2, 0.50, 0.55)};
}

QPointF centreOf(const LibyanAyahRegion& region)
{
    const QRectF b = region.regions.first().segments.first().bounds();
    return {b.center().x() * kImage.width(), b.center().y() * kImage.height()};
}

struct Hover
{
    QList<LibyanAyahRegion> regions = page();
    bool desktop = true;
    bool mouse = true;
    bool selected = false;
    bool arming = false;
    std::optional<std::pair<double, double>> bands;
    std::unique_ptr<LeafHover> hover;

    Hover()
    {
        LeafHover::Ports ports;
        ports.desktop = [this] { return desktop; };
        ports.mouseConnected = [this] { return mouse; };
        ports.page = [] { return kPage; };
        ports.regions = [this]() -> const QList<LibyanAyahRegion>& { return regions; };
        ports.imageRect = [] { return kImage; };
        ports.leafHeight = [] { return kImage.height(); };
        ports.selectionOrTray = [this] { return selected; };
        ports.rangeArming = [this] { return arming; };
        ports.chromeBands = [this] { return bands; };
        ports.toBody = [](QPointF p) { return std::optional(p); };
        hover = std::make_unique<LeafHover>(ports);
    }
    int glowing() const { return hover->hoverTarget() ? hover->hoverTarget()->region.ayah : 0; }
    void settle() { QTRY_VERIFY_WITH_TIMEOUT(!hover->fading(), 2000); }
};

} // namespace

class TestLeafHover : public QObject
{
    Q_OBJECT

private slots:
    void glowsAndCrossfades()
    {
        Hover h;
        h.hover->move(centreOf(h.regions.at(0)));
        QCOMPARE(h.glowing(), 128);
        QVERIFY(h.hover->fading());
        h.settle();
        QCOMPARE(h.hover->strength(), 1.0);
        // The same ayah keeps its full glow; the target follows the pointer.
        h.hover->move(centreOf(h.regions.at(0)) + QPointF(20, 0));
        QVERIFY(!h.hover->fading());
        QCOMPARE(h.hover->strength(), 1.0);
        QCOMPARE(h.hover->hoverTarget()->position.x(), centreOf(h.regions.at(0)).x() + 20);
        // Another ayah starts again from 0.6.
        h.hover->move(centreOf(h.regions.at(1)));
        QCOMPARE(h.glowing(), 129);
        QCOMPARE(h.hover->strength(), LeafHover::kCrossfadeFrom);
        h.settle();
        QCOMPARE(h.hover->strength(), 1.0);
        QCOMPARE(h.hover->hitTests(), 3);
        // Off the ink it fades out, then the target goes.
        h.hover->move(QPointF(300, 330));
        QVERIFY(h.hover->fading());
        h.settle();
        QCOMPARE(h.hover->strength(), 0.0);
        QCOMPARE(h.glowing(), 0);
    }

    void aWeakGlowIsNotPulledUp()
    {
        Hover h;
        h.hover->move(centreOf(h.regions.at(0)));
        QTest::qWait(30);
        const double early = h.hover->strength();
        QVERIFY(early < LeafHover::kCrossfadeFrom);
        h.hover->move(centreOf(h.regions.at(1)));
        QVERIFY(h.hover->strength() <= early + 0.2);
    }

    void whatClearsTheGlow_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("the chrome's top band") << "band";
        QTest::newRow("a selection or tray") << "selected";
        QTest::newRow("an arming range") << "arming";
        QTest::newRow("no mouse connected") << "mouse";
        QTest::newRow("another pointer") << "touch";
        QTest::newRow("outside the image") << "outside";
    }
    void whatClearsTheGlow()
    {
        QFETCH(QString, what);
        Hover h;
        QPointF at = centreOf(h.regions.at(0)); // y 125
        h.hover->move(at);
        h.settle();
        QCOMPARE(h.glowing(), 128);
        bool hovering = true;
        if (what == u"band")
            h.bands = std::pair(140.0, 60.0);
        else if (what == u"selected")
            h.selected = true;
        else if (what == u"arming")
            h.arming = true;
        else if (what == u"mouse")
            h.mouse = false;
        else if (what == u"touch")
            hovering = false;
        else
            at = QPointF(-5, 125);
        const int tests = h.hover->hitTests();
        h.hover->move(at, hovering);
        QCOMPARE(h.hover->hitTests(), tests); // cleared before any hit test
        h.settle();
        QCOMPARE(h.hover->strength(), 0.0);
        QCOMPARE(h.glowing(), 0);
    }

    void outsideTheBandsItGlows()
    {
        Hover h;
        h.bands = std::pair(100.0, 60.0);
        h.hover->move(centreOf(h.regions.at(0)));
        QCOMPARE(h.glowing(), 128);
    }

    void noGlowOffTheDesktop()
    {
        Hover h;
        h.desktop = false;
        h.hover->move(centreOf(h.regions.at(0)));
        QCOMPARE(h.glowing(), 0);
        QCOMPARE(h.hover->hitTests(), 0);
    }

    void tourAyahAndAyahs()
    {
        const QList<LibyanAyahRegion> regions = page();
        // 0.36 of the height is nearest to the first line of 10:1 (0.40..0.45).
        const auto tour = LeafGuideHooks::tourAyahOf(regions, kImage, kPage);
        QVERIFY(tour);
        QCOMPARE(tour->ayah, 1);
        QCOMPARE(LeafGuideHooks::tourAyahsOf(regions, *tour, 2).size(), 2);
        // On the page's last ayah two ayahs are that ayah alone.
        const QList<LibyanAyahRegion> last = LeafGuideHooks::tourAyahsOf(regions, regions.last(), 2);
        QCOMPARE(last.size(), 1);
        QCOMPARE(last.first().ayah, 2);
        // No layout, no tour ayah.
        QVERIFY(!LeafGuideHooks::tourAyahOf(regions, QRectF(), kPage));
    }

    void surahHeaderGap()
    {
        const QList<LibyanAyahRegion> regions = page();
        const auto header = LeafGuideHooks::headerRectOf(regions, kImage, kPage);
        QVERIFY(header);
        const QRectF above = mergedInkLineRectsForLibyanAyah(regions.at(1), kImage, kPage).last();
        const QRectF first = mergedInkLineRectsForLibyanAyah(regions.at(2), kImage, kPage).first();
        QCOMPARE(*header, QRectF(QPointF(kImage.left(), above.bottom()), QPointF(kImage.right(), first.top())));
        // A page starting with the surah: the gap from the image's top.
        const auto opening = LeafGuideHooks::headerRectOf(regions.mid(2), kImage, kPage);
        QVERIFY(opening);
        QCOMPARE(opening->top(), kImage.top());
        // A gap under 12 between the inks (the lines are drawn inset) is no header.
        const QList<LibyanAyahRegion> tight{ayah(9, 129, 0.20, 0.25), ayah(10, 1, 0.24, 0.30)};
        QVERIFY(!LeafGuideHooks::headerRectOf(tight, kImage, kPage));
    }

    void targetsAndTheSampleTray()
    {
        QList<LibyanAyahRegion> regions = page();
        bool current = true;
        bool trayOpen = false;
        bool pastFirst = false;
        QStringList ran;
        LeafGuideHooks::Ports ports;
        ports.page = [] { return kPage; };
        ports.regions = [&]() -> const QList<LibyanAyahRegion>& { return regions; };
        ports.imageRect = [] { return kImage; };
        ports.gestureArea = [] { return std::optional(QRectF(100, 50, 600, 1000)); };
        ports.toWindow = [](QRectF r) { return std::optional(r.translated(100, 50)); };
        ports.currentPage = [&] { return current; };
        ports.trayOpen = [&] { return trayOpen; };
        ports.compactPastFirstCard = [&] { return pastFirst; };
        ports.trayBack = [&] { ran << QStringLiteral("back"); };
        ports.selectAyah = [&](const LibyanAyahRegion& r) { ran << QStringLiteral("select %1:%2").arg(r.surah).arg(r.ayah); };
        GuideTargets::setWindowRectForTesting(QRectF(0, 0, 900, 1200));
        {
            LeafGuideHooks hooks(ports);
            hooks.start();
            QCOMPARE(GuideTargets::rectOf(QStringLiteral("reader.page")), std::optional(QRectF(100, 50, 600, 1000)));
            const auto one = GuideTargets::rectOf(QStringLiteral("reader.ayah"));
            const auto two = GuideTargets::rectOf(QStringLiteral("reader.ayahs"));
            QVERIFY(one && two);
            QVERIFY(two->contains(*one) && two->height() > one->height());
            QVERIFY(GuideTargets::outlineOf(QStringLiteral("reader.ayahs")));
            // The band: the line widened by 2 and 1.4 times as high, in the window.
            const QRectF line = mergedInkLineRectsForLibyanAyah(regions.at(2), kImage, kPage).first();
            QCOMPARE(one->width(), line.width() + 4);
            QCOMPARE(one->center(), line.center() + QPointF(100, 50));
            QVERIFY(GuideTargets::rectOf(QStringLiteral("reader.surahHeader")));

            GuideActions::run(QStringLiteral("reader.openSampleTray"));
            trayOpen = true;
            GuideActions::run(QStringLiteral("reader.openSampleTray"));
            pastFirst = true;
            GuideActions::run(QStringLiteral("reader.openSampleTray"));
            current = false;
            trayOpen = false;
            GuideActions::run(QStringLiteral("reader.openSampleTray"));
            QCOMPARE(ran, (QStringList{"select 10:1", "back"}));
        }
        // Gone with the leaf.
        QVERIFY(!GuideTargets::hasTarget(QStringLiteral("reader.ayah")));
        QCOMPARE(GuideActions::count(QStringLiteral("reader.openSampleTray")), 0);
        GuideTargets::setWindowRectForTesting(std::nullopt);
    }
};

QTEST_MAIN(TestLeafHover)
#include "tst_leaf_hover.moc"
