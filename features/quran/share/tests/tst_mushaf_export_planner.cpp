/*
 * Checks how a surah's page range is cut into bands, one a page, for export. The planner takes the
 * first and last page and three optional facts as fractions of the page height: the end of the
 * earlier surah's ink, the end of this surah's ink, and the top of a gold contour. Only the first
 * band's top and the last band's bottom can move; pages between stay whole. The last test covers
 * the search of the page art that yields such a gold top.
 */
#include "features/quran/share/mushaf_export_planner.h"

#include <QtTest/QtTest>

using namespace sq;

namespace {

using Bands = QList<MushafExportPage>;

// Only values below 0 mean none; 0 is a real position at the top of the page.
std::optional<double> opt(double v)
{
    return v < 0 ? std::nullopt : std::optional(v);
}

MushafSvgPath path(MushafLayerRole role, const char* d)
{
    MushafSvgPath p;
    p.role = role;
    p.d = QString::fromLatin1(d);
    return p;
}

// Three fixed decimals turn the bands into one string, so rounding noise in the fractions cannot
// fail a comparison.
QString describe(const Bands& bands)
{
    QStringList out;
    for (const MushafExportPage& b : bands)
        out << QStringLiteral("%1:%2-%3").arg(b.page).arg(b.top, 0, 'f', 3).arg(b.bottom, 0, 'f', 3);
    return out.join(u' ');
}

} // namespace

class TestMushafExportPlanner : public QObject
{
    Q_OBJECT

private slots:
    // Negative facts stand for none.
    void plansBands_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<double>("earlier");
        QTest::addColumn<double>("inkEnd");
        QTest::addColumn<double>("goldTop");
        QTest::addColumn<QString>("bands");
        QTest::newRow("surah 1: one whole page") << 1 << 1 << -1.0 << 0.6 << -1.0 << "1:0.000-1.000";
        QTest::newRow("opening pages stay whole") << 2 << 2 << 0.3 << 0.5 << -1.0 << "2:0.000-1.000";
        // The top would be 0.40 + 0.01 = 0.41 and the bottom 0.39 + 0.022 = 0.412, a band too thin
        // to keep.
        QTest::newRow("a sliver becomes the whole page") << 600 << 600 << 0.40 << 0.39 << -1.0 << "600:0.000-1.000";
        // Padding gives 0.965 + 0.022 = 0.987, near enough to the page's end to snap to 1.
        QTest::newRow("last ink at 0.965 ends at 1") << 100 << 101 << -1.0 << 0.965 << -1.0 << "100:0.000-1.000 101:0.000-1.000";
        QTest::newRow("ends below its last ink") << 100 << 101 << -1.0 << 0.5 << -1.0 << "100:0.000-1.000 101:0.000-0.522";
        QTest::newRow("starts below the previous surah") << 50 << 51 << 0.30 << -1.0 << -1.0
                                                         << "50:0.310-1.000 51:0.000-1.000";
        QTest::newRow("start clamped to 0.92") << 50 << 51 << 0.95 << -1.0 << -1.0 << "50:0.920-1.000 51:0.000-1.000";
        // The padded bottom, 0.522, would cut into gold that starts at 0.515, so the band stops
        // 0.006 above it, at 0.509. In the next row the gold at 0.60 is clear of 0.522 and changes
        // nothing.
        QTest::newRow("gold top above the padded bottom") << 76 << 77 << -1.0 << 0.50 << 0.515
                                                          << "76:0.000-1.000 77:0.000-0.509";
        QTest::newRow("gold top below the padded bottom") << 76 << 77 << -1.0 << 0.50 << 0.60
                                                          << "76:0.000-1.000 77:0.000-0.522";
        // 0.01 + 0.022 = 0.032 is raised to the least bottom, 0.08.
        QTest::newRow("bottom clamped to 0.08") << 76 << 77 << -1.0 << 0.01 << -1.0 << "76:0.000-1.000 77:0.000-0.080";
        QTest::newRow("unknown pages") << 0 << 0 << -1.0 << -1.0 << -1.0 << "none";
    }
    void plansBands()
    {
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(double, earlier);
        QFETCH(double, inkEnd);
        QFETCH(double, goldTop);
        QFETCH(QString, bands);
        const std::optional<MushafExportRange> range =
            MushafExportPlanner::plan({first, last, opt(earlier), opt(inkEnd), opt(goldTop)}, QStringLiteral("s"));
        QCOMPARE(range ? describe(range->pages) : QStringLiteral("none"), bands);
        if (range)
            QCOMPARE(range->label, QStringLiteral("s"));
    }

    void plansOneBandAPage()
    {
        const auto range = MushafExportPlanner::plan({50, 76, 0.2, 0.5, std::nullopt}, QStringLiteral("آل عمران"));
        QVERIFY(range);
        // Both ends count: 76 - 50 + 1 = 27. Index 13 is page 63, an inner page, which neither 0.2
        // nor 0.5 may trim.
        QCOMPARE(range->pages.size(), 27);
        QCOMPARE(range->pages.at(13).top, 0.0);
        QCOMPARE(range->pages.at(13).bottom, 1.0);
    }

    void findsTheGoldTopBelow_data()
    {
        QTest::addColumn<double>("below");
        QTest::addColumn<double>("top");
        // 0.7 is also below 0.3 and comes first in the path data, so the answer must be the
        // smallest match, not the first.
        QTest::newRow("the nearest below") << 0.3 << 0.5;
        QTest::newRow("above all") << 0.0 << 0.1;
        // The text contour at 0.9 lies below 0.8, and would be returned if the role were ignored.
        QTest::newRow("none below") << 0.8 << -1.0;
    }
    void findsTheGoldTopBelow()
    {
        QFETCH(double, below);
        QFETCH(double, top);
        // A 100 × 200 page: gold contours at 20, 100 and 140 (fractions 0.1, 0.5, 0.7); text
        // at 180 is no gold.
        const MushafSvgDocument art(QSizeF(100, 200),
                                    {path(MushafLayerRole::gold, "M10 140L90 140L90 150Z M10 100L90 100L90 110Z"),
                                     path(MushafLayerRole::gold, "M10 20L90 20L90 30Z"),
                                     path(MushafLayerRole::text, "M10 180L90 180L90 190Z")},
                                    {});
        const std::optional<double> found = goldTopBelow(art, below);
        QCOMPARE(found.value_or(-1.0), top);
    }
};

QTEST_GUILESS_MAIN(TestMushafExportPlanner)
#include "tst_mushaf_export_planner.moc"
