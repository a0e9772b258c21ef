/*
 * Checks the size matching and plausibility limits of the tab bar geometry, its change signal, and
 * the equality and hashing of the accessory descriptions. Each "_data" method fills a table, and
 * Qt Test runs the method of the same name once per row. The signal test reports into a local
 * TabBarMetrics, so the shared instance stays empty for the last check there.
 */
#include "packages/glass_tab_bar/glass_tab_accessory.h"
#include "packages/glass_tab_bar/tab_bar_metrics.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <cmath>

using namespace sq;

class TestGlassTabBar : public QObject
{
    Q_OBJECT

private slots:
    void forWindowAnswersOnlyForTheMeasuredSize_data()
    {
        QTest::addColumn<QSizeF>("window");
        QTest::addColumn<bool>("answers");
        QTest::newRow("same size") << QSizeF(1280, 800) << true;
        QTest::newRow("0.4 wider") << QSizeF(1280.4, 800) << true;
        QTest::newRow("one wider") << QSizeF(1281, 800) << false;
        QTest::newRow("taller") << QSizeF(1280, 801) << false;
    }
    void forWindowAnswersOnlyForTheMeasuredSize()
    {
        QFETCH(QSizeF, window);
        QFETCH(bool, answers);
        // The rectangle is plausible in every window of the table, so the rows test the size match
        // alone: even at 1281 wide, 800 exceeds 768.6 and the centre is half a pixel off.
        const TabBarFrame frame{QRectF(240, 720, 800, 64), QSizeF(1280, 800)};
        QCOMPARE(TabBarMetrics::forWindow(frame, window).has_value(), answers);
        QVERIFY(!TabBarMetrics::forWindow(std::nullopt, window));
    }

    void plausibility_data()
    {
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<QSizeF>("window");
        QTest::addColumn<bool>("plausible");
        const QSizeF w(1280, 800);
        QTest::newRow("centred, 800 wide") << QRectF(240, 720, 800, 64) << w << true;
        // Centre 640 and bottom 784 are within limits, so only the width fails: the least is 0.6 *
        // 1280 = 768, which the next row meets exactly.
        QTest::newRow("700 wide") << QRectF(290, 720, 700, 64) << w << false;
        QTest::newRow("768 wide") << QRectF(256, 720, 768, 64) << w << true;
        // 252 + 400 puts the centre at 652, exactly 12 from the window's 640; the limit itself
        // passes.
        QTest::newRow("centre 12 off") << QRectF(252, 720, 800, 64) << w << true;
        QTest::newRow("centre 13 off") << QRectF(253, 720, 800, 64) << w << false;
        // 737 + 64 = 801 is the height plus one, the lowest bottom edge still accepted.
        QTest::newRow("bottom 801") << QRectF(240, 737, 800, 64) << w << true;
        QTest::newRow("bottom 801.5") << QRectF(240, 737.5, 800, 64) << w << false;
        // 536 + 64 = 600 is exactly 0.75 * 800 and passes; one pixel higher fails.
        QTest::newRow("bottom at 75 %") << QRectF(240, 536, 800, 64) << w << true;
        QTest::newRow("bottom above 75 %") << QRectF(240, 535, 800, 64) << w << false;
    }
    void plausibility()
    {
        QFETCH(QRectF, rect);
        QFETCH(QSizeF, window);
        QFETCH(bool, plausible);
        QCOMPARE(TabBarMetrics::plausible(rect, window), plausible);
    }

    void anEqualFrameNotifiesNobody()
    {
        TabBarMetrics metrics;
        QSignalSpy changed(&metrics, &TabBarMetrics::frameChanged);
        metrics.report(QRectF(20, 700, 360, 60), 400, 800);
        metrics.report(QRectF(20, 700, 360, 60), 400, 800);
        QCOMPARE(changed.count(), 1);
        QVERIFY(metrics.frameForWindow(400, 800).isValid());
        metrics.clear();
        QVERIFY(!metrics.frameForWindow(400, 800).isValid());
        // One signal for the two equal reports and one for the clear.
        QCOMPARE(changed.count(), 2);
        // Nothing on the desktop reports a frame.
        QVERIFY(!TabBarMetrics::instance()->hasFrame());
    }

    void artworkEqualityComparesAlignmentsNumerically()
    {
        GlassTabArtwork a{std::nullopt, std::nullopt, QStringLiteral("ع"), -1};
        GlassTabArtwork b = a;
        QVERIFY(a == b);
        QCOMPARE(qHash(a), qHash(b));
        b.verticalAlignment = 0;
        QVERIFY(!(a == b));
        // NaN is unequal even to itself, so an exact copy must compare as different.
        a.verticalAlignment = std::nan("");
        GlassTabArtwork c = a;
        QVERIFY(!(a == c));
    }

    void accessoryEqualityIsByValue()
    {
        GlassTabAccessory a;
        a.leadingSymbol = QStringLiteral("headphones");
        a.title = QStringLiteral("سورة الفاتحة");
        a.trailingSymbol = QStringLiteral("pause.fill");
        GlassTabAccessory b = a;
        QVERIFY(a == b);
        QCOMPARE(qHash(a), qHash(b));
        b.trailingSymbol = QStringLiteral("play.fill");
        QVERIFY(!(a == b));
        QCOMPARE(glassTabAccessoryModeText(a.mode), QStringLiteral("GlassTabAccessoryMode.inline"));
    }
};

// Runs under a QCoreApplication, which becomes the parent of the shared metrics instance.
QTEST_GUILESS_MAIN(TestGlassTabBar)
#include "tst_glass_tab_bar.moc"
