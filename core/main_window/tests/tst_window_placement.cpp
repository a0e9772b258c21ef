/*
 * Checks the arithmetic and the byte format behind the window's remembered placement, using plain
 * rectangles and records, so no window, screen or stored setting is touched. Where a slot has a
 * partner ending in "_data", Qt Test fills the table from the partner first and then runs the slot
 * once per row. QFETCH finds a column by its name and type, so both must match the addColumn call.
 * Expected values are written out as numbers instead of being computed by the code under test.
 */
#include "core/main_window/window_geometry.h"
#include "core/main_window/window_placement_record.h"

#include <QtTest/QtTest>

using namespace sq;

class TestWindowPlacement : public QObject
{
    Q_OBJECT
private slots:
    void centresOnTheWorkArea_data()
    {
        QTest::addColumn<QRect>("workAreaPx");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("100 %, 1920 × 1040") << QRect(0, 0, 1920, 1040) << 96 << QRect(370, 90, 1180, 860);
        // The scale is 1.5, so 1920 × 1040 physical becomes 1280 × 693 logical (1040 / 1.5 =
        // 693.3, cut). The height is under 860 and is used whole at y = 0; x is (1280 - 1180) / 2
        // = 50.
        QTest::newRow("150 %, the height capped by the work area")
            << QRect(0, 0, 1920, 1040) << 144 << QRect(50, 0, 1180, 693);
        // Both sides lie under the caps of 1180 and 860, so no remainder is left to halve and the
        // offsets stay 0.
        QTest::newRow("a work area smaller than the cap is filled exactly")
            << QRect(0, 0, 1024, 728) << 96 << QRect(0, 0, 1024, 728);
        QTest::newRow("taskbar at the left") << QRect(62, 0, 1858, 1080) << 96 << QRect(401, 110, 1180, 860);
        // The origin of the work area is scaled as well: y = 60 / 1.5 + (920 - 860) / 2 = 40 + 30
        // = 70, and x = (1706 - 1180) / 2 = 263.
        QTest::newRow("taskbar at the top, 150 %")
            << QRect(0, 60, 2560, 1380) << 144 << QRect(263, 70, 1180, 860);
        QTest::newRow("odd remainders halve downwards") << QRect(0, 0, 1185, 865) << 96 << QRect(2, 2, 1180, 860);
    }
    void centresOnTheWorkArea()
    {
        QFETCH(QRect, workAreaPx);
        QFETCH(int, dpi);
        QFETCH(QRect, expected);
        QCOMPARE(centredWindowGeometry(workAreaPx, dpi), expected);
    }

    void centredGeometryInPhysicalPixelsAtOneAndAHalf()
    {
        // 1180 × 693 logical at (50, 0) is 1770 × 1039 physical at (75, 0).
        const QRect logical = centredWindowGeometry(QRect(0, 0, 1920, 1040), 144);
        QCOMPARE(int(logical.width() * 1.5), 1770);
        // 693 × 1.5 is 1039.5, cut to 1039: one pixel short of the 1040 available, so the window
        // does not overhang the work area.
        QCOMPARE(int(logical.height() * 1.5), 1039);
        QCOMPARE(int(logical.x() * 1.5), 75);
        QCOMPARE(int(logical.y() * 1.5), 0);
    }

    void clampsOntoTheScreens_data()
    {
        QTest::addColumn<QRect>("normal");
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<QRect>("expected"); // a null rectangle: none

        const QList<QRect> one{QRect(0, 0, 1920, 1040)};
        const QList<QRect> two{QRect(0, 0, 1920, 1040), QRect(1920, 0, 1280, 984)};
        QTest::newRow("fully on stays") << QRect(100, 80, 1000, 700) << one << QRect(100, 80, 1000, 700);
        QTest::newRow("off every screen is none") << QRect(4000, 3000, 800, 600) << one << QRect();
        QTest::newRow("on a detached second monitor is none") << QRect(2100, 100, 900, 700) << one << QRect();
        QTest::newRow("on the second monitor stays there")
            << QRect(2100, 100, 900, 700) << two << QRect(2100, 100, 900, 700);
        // The right edge would lie at 2700, so the left edge is held to 1920 - 1000 = 920; the
        // size fits and is kept.
        QTest::newRow("mostly off to the right is moved on")
            << QRect(1700, 200, 1000, 700) << one << QRect(920, 200, 1000, 700);
        QTest::newRow("above the top edge is moved down") << QRect(300, -400, 1000, 700) << one << QRect(300, 0, 1000, 700);
        QTest::newRow("larger than the screen is shrunk to it")
            << QRect(-50, -50, 2400, 1300) << one << QRect(0, 0, 1920, 1040);
        // 120 columns lie on the first screen and 880 on the second, with all 700 rows on both:
        // 616000 beats 84000, and the left edge moves up to 1920.
        QTest::newRow("across two screens goes to the one it overlaps most")
            << QRect(1800, 100, 1000, 700) << two << QRect(1920, 100, 1000, 700);
        QTest::newRow("an empty rectangle is none") << QRect(100, 100, 0, 0) << one << QRect();
    }
    void clampsOntoTheScreens()
    {
        QFETCH(QRect, normal);
        QFETCH(QList<QRect>, screens);
        QFETCH(QRect, expected);
        const std::optional<QRect> placed = clampToScreens(normal, screens);
        if (expected.isNull()) {
            QVERIFY(!placed);
            return;
        }
        // QVERIFY leaves the slot when it fails, so the next line does not read an empty optional.
        QVERIFY(placed);
        QCOMPARE(*placed, expected);
    }

    void recordRoundTripsLittleEndian()
    {
        WindowPlacementRecord record;
        record.flags = WindowPlacementRecord::kRestoreToMaximized;
        record.showCmd = WindowPlacementRecord::kShowMaximized;
        record.minX = -32000;
        record.minY = -32000;
        record.maxX = -1;
        record.maxY = -1;
        record.setNormalRect(QRect(120, 80, 1180, 860));
        const QByteArray bytes = record.encode();
        QCOMPARE(bytes.size(), 44);
        QCOMPARE(bytes.left(12), QByteArray::fromHex("2c000000" "02000000" "03000000"));
        // minX begins at byte 12, after three fields of four bytes. -32000 is ffff8300 in two's
        // complement, stored lowest byte first.
        QCOMPARE(bytes.mid(12, 4), QByteArray::fromHex("0083ffff"));
        // Right and bottom are stored one past the last pixel: 120 + 1180 = 1300 (0514) and 80 +
        // 860 = 940 (03ac). QRect::right() would have given 1299.
        QCOMPARE(bytes.mid(36, 8), QByteArray::fromHex("14050000" "ac030000"));
        const std::optional<WindowPlacementRecord> back = WindowPlacementRecord::decode(bytes);
        QVERIFY(back);
        QCOMPARE(*back, record);
        QCOMPARE(back->normalRect(), QRect(120, 80, 1180, 860));
    }

    void refusesDamagedRecords_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray good = WindowPlacementRecord().encode();
        QTest::newRow("43 bytes") << good.left(43);
        QTest::newRow("45 bytes") << good + QByteArray(1, '\0');
        QTest::newRow("empty") << QByteArray();
        QByteArray wrongLength = good;
        // Only the lowest byte of the length changes and the size stays 44, so this row passes the
        // size check and must be refused by the length field itself.
        wrongLength[0] = char(40);
        QTest::newRow("length field 40") << wrongLength;
    }
    void refusesDamagedRecords()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(!WindowPlacementRecord::decode(bytes));
    }

    void savingNeverKeepsMinimised_data()
    {
        QTest::addColumn<quint32>("showCmd");
        QTest::addColumn<quint32>("flags");
        QTest::addColumn<quint32>("saved");
        QTest::newRow("minimised from maximised") << 2u << 2u << 3u;
        QTest::newRow("minimised from normal") << 2u << 0u << 1u;
        QTest::newRow("minimise command from maximised") << 6u << 2u << 3u;
        QTest::newRow("minimise command from normal") << 6u << 0u << 1u;
        QTest::newRow("maximised stays") << 3u << 0u << 3u;
        // The restore bit counts only for a minimised window; here it is set and the show command
        // still stays 1.
        QTest::newRow("normal stays") << 1u << 2u << 1u;
    }
    void savingNeverKeepsMinimised()
    {
        QFETCH(quint32, showCmd);
        QFETCH(quint32, flags);
        QFETCH(quint32, saved);
        WindowPlacementRecord record;
        record.showCmd = showCmd;
        record.flags = flags;
        QCOMPARE(record.forSaving().showCmd, saved);
        QCOMPARE(record.forSaving().flags, flags);
    }

    void restoringNeverAppliesFlagsOrShow()
    {
        WindowPlacementRecord record;
        record.flags = WindowPlacementRecord::kRestoreToMaximized;
        record.showCmd = WindowPlacementRecord::kShowMaximized;
        record.setNormalRect(QRect(10, 20, 800, 700));
        const WindowPlacementRecord::Restore restore = record.forRestoring();
        QVERIFY(restore.startMaximized);
        QCOMPARE(restore.record.flags, 0u);
        QCOMPARE(restore.record.showCmd, 0u);
        QCOMPARE(restore.record.normalRect(), QRect(10, 20, 800, 700));

        // The restore bit is still set in flags, so this shows that the show command alone decides
        // startMaximized.
        record.showCmd = WindowPlacementRecord::kShowNormal;
        QVERIFY(!record.forRestoring().startMaximized);
    }
};

// The cases need no application object, so the main function made here creates none.
QTEST_APPLESS_MAIN(TestWindowPlacement)
#include "tst_window_placement.moc"
