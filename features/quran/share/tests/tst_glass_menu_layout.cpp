/*
 * Checks the value functions behind the glass menu: where its card lies, which point it grows
 * from, how its opening eases, and what the share menus offer. Window, insets and natural height
 * go in as plain numbers, so no real window is needed. A growth point runs from -1 to 1 on each
 * axis with 0 at the centre, and the scale origin takes that same form and turns it into a point
 * on the card. The menu tests read actions by index, so their order is part of what is checked.
 */
#include "features/quran/share/glass_menu_layout.h"
#include "features/quran/share/share_menus.h"
#include "features/quran/share/glass_menu.h"

#include <QtTest/QtTest>

using namespace sq;

// QtTest pairs each _data slot with the slot of the same name and runs the latter once a row, so
// renaming one means renaming both.
class TestGlassMenuLayout : public QObject
{
    Q_OBJECT

private slots:
    void laysOutTheCard_data()
    {
        QTest::addColumn<QSizeF>("window");
        QTest::addColumn<QMarginsF>("insets");
        QTest::addColumn<double>("natural");
        QTest::addColumn<QRectF>("card");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("800 wide: 300, centred") << QSizeF(800, 600) << QMarginsF() << 200.0 << QRectF(250, 200, 300, 200) << false;
        QTest::newRow("200 wide without insets: 176") << QSizeF(200, 600) << QMarginsF() << 200.0 << QRectF(12, 200, 176, 200)
                                                      << false;
        // Each inset adds to a margin of 12. Across, 200 - 2 × 22 leaves 156. Down, the space runs
        // from 32 to 558, and 100 centred in those 526 starts at 32 + 213 = 245, not at the 250 of
        // the whole window.
        QTest::newRow("insets widen the margins") << QSizeF(200, 600) << QMarginsF(10, 20, 10, 30) << 100.0
                                                  << QRectF(22, 245, 156, 100) << false;
        // 20 - 24 is negative, so the width stops at 0 instead of turning the rectangle inside
        // out.
        QTest::newRow("under 24 wide: 0 at the left margin") << QSizeF(20, 600) << QMarginsF() << 100.0
                                                             << QRectF(12, 250, 0, 100) << false;
        QTest::newRow("many rows in a short window reach both margins") << QSizeF(800, 300) << QMarginsF() << 900.0
                                                                        << QRectF(250, 12, 300, 276) << true;
        // 10 - 24 leaves no height: the card is 0 high, still starts at 12, and has to scroll.
        QTest::newRow("a window too low keeps to the top margin") << QSizeF(800, 10) << QMarginsF() << 100.0
                                                                  << QRectF(250, 12, 300, 0) << true;
    }
    void laysOutTheCard()
    {
        QFETCH(QSizeF, window);
        QFETCH(QMarginsF, insets);
        QFETCH(double, natural);
        QFETCH(QRectF, card);
        QFETCH(bool, scrolls);
        const GlassMenuLayout layout = layOutGlassMenu(window, insets, natural);
        QCOMPARE(layout.card, card);
        QCOMPARE(layout.scrolls, scrolls);
    }

    void growsFromTheAnchor_data()
    {
        QTest::addColumn<QSizeF>("window");
        QTest::addColumn<QRectF>("anchor"); // null: none
        QTest::addColumn<QPointF>("growth");
        QTest::newRow("no anchor: the centre") << QSizeF(800, 600) << QRectF() << QPointF(0, 0);
        // The anchor's centre is (780, 20): 780 / 400 - 1 = 0.95 across, and 20 / 300 - 1 down,
        // the same as -1 + 40 / 600.
        QTest::newRow("near the top-right corner") << QSizeF(800, 600) << QRectF(760, 0, 40, 40) << QPointF(0.95, -1.0 + 40.0 / 600);
        // The centre (920, -180) would give 1.3 and -1.6, so each axis is held at its end.
        QTest::newRow("outside the window: clamped") << QSizeF(800, 600) << QRectF(900, -200, 40, 40) << QPointF(1, -1);
        // A zero width cannot be divided by; both axes fall back to the centre, even though the
        // height is 600.
        QTest::newRow("a window without size") << QSizeF(0, 600) << QRectF(10, 10, 10, 10) << QPointF(0, 0);
    }
    void growsFromTheAnchor()
    {
        QFETCH(QSizeF, window);
        QFETCH(QRectF, anchor);
        QFETCH(QPointF, growth);
        const QPointF got = glassMenuGrowthPoint(window, anchor.isNull() ? std::nullopt : std::optional(anchor));
        QVERIFY2(qAbs(got.x() - growth.x()) < 1e-9 && qAbs(got.y() - growth.y()) < 1e-9,
                 qPrintable(QStringLiteral("%1,%2").arg(got.x()).arg(got.y())));
    }

    void scalesAroundTheGrowthPointInTheCard()
    {
        QCOMPARE(glassMenuScaleOrigin(QRectF(250, 200, 300, 200), QPointF(0, 0)), QPointF(150, 100));
        // The origin is in the card's own coordinates, without its offset of (250, 200): (1 + 1) /
        // 2 × 300 = 300 and (1 - 1) / 2 × 200 = 0.
        QCOMPARE(glassMenuScaleOrigin(QRectF(250, 200, 300, 200), QPointF(1, -1)), QPointF(300, 0));
    }

    void opensAlongEaseOutCubic()
    {
        QCOMPARE(glassMenuCurve(0), 0.0);
        // 1 - (1 - 0.5)³ = 0.875: most of the movement falls in the first half.
        QCOMPARE(glassMenuCurve(0.5), 0.875);
        QCOMPARE(glassMenuCurve(1), 1.0);
    }

    void notesTheExportsPageCount_data()
    {
        QTest::addColumn<int>("pages");
        QTest::addColumn<QString>("count");
        QTest::addColumn<bool>("images");
        QTest::newRow("1") << 1 << "١ صفحة" << true;
        QTest::newRow("2") << 2 << "٢ صفحتان" << true;
        QTest::newRow("3") << 3 << "٣ صفحات" << true;
        QTest::newRow("11") << 11 << "١١ صفحات" << true;
        // 12 pages is the last count that still allows images; 13 is the first refused.
        QTest::newRow("12") << 12 << "١٢ صفحات" << true;
        QTest::newRow("13") << 13 << "١٣ صفحات" << false;
    }
    void notesTheExportsPageCount()
    {
        QFETCH(int, pages);
        QFETCH(QString, count);
        QFETCH(bool, images);
        QCOMPARE(surahExportNote(pages), QStringLiteral("من أول صفحة في السورة إلى آخر آية فيها: ") + count
                                             + QStringLiteral("\nسورة واحدة في كل تصدير، وصفحاتها صور بدقة الشاشة"));
        const QList<GlassMenuAction> actions = surahExportActions(pages);
        QCOMPARE(actions.size(), 2);
        QCOMPARE(actions.at(0).title, QStringLiteral("ملف PDF"));
        QVERIFY(actions.at(0).enabled);
        QCOMPARE(actions.at(0).value.toInt(), int(SurahExportChoice::pdf));
        // A long surah keeps both entries: the images one is disabled, and its subtitle gives the
        // reason.
        QCOMPARE(actions.at(1).enabled, images);
        QCOMPARE(actions.at(1).subtitle, images ? QStringLiteral("صورة لكل صفحة")
                                                : QStringLiteral("السورة أطول من ١٢ صفحات، اختر PDF"));
    }

    void offersThePicturesTextAndStudio()
    {
        const QList<GlassMenuAction> actions = ayahShareActions();
        QCOMPARE(actions.size(), 3);
        QCOMPARE(actions.at(0).value.toInt(), int(ShareChoice::Image));
        QCOMPARE(actions.at(0).glyph, 0xF03E);
        QVERIFY(actions.at(0).regular);
        QCOMPARE(actions.at(1).title, QStringLiteral("مشاركة النص"));
        QCOMPARE(actions.at(2).glyph, 0xF1DE);
        QCOMPARE(ayahShareTitle(true), QStringLiteral("مشاركة المقطع"));
        QCOMPARE(ayahShareTitle(false), QStringLiteral("مشاركة الآية"));
    }
};

QTEST_GUILESS_MAIN(TestGlassMenuLayout)
#include "tst_glass_menu_layout.moc"
