/*
 * Checks the look of a notice: the glyph a key gives, how rows rise into place, how strong the
 * glow colours are and where its blobs drift. The tested functions take their whole input as
 * arguments, time included, so the tests need no window, timer or earlier call. Expected values
 * stand as plain numbers, so a changed constant in the look fails here and has to be changed on
 * both sides.
 */
#include "packages/whats_new/notice_look.h"

#include <QtTest/QTest>

#include <cmath>

using namespace sq;

class TestNoticeLook : public QObject
{
    Q_OBJECT

private slots:
    void glyphs_data()
    {
        // Column types must match the fetched types exactly, hence the u suffix on the code
        // points; the cast to char32_t comes only at the comparison.
        QTest::addColumn<QString>("key");
        QTest::addColumn<uint>("codePoint");
        QTest::addColumn<bool>("solid");
        QTest::newRow("books") << QStringLiteral("books") << 0xF518u << true;
        QTest::newRow("question, regular") << QStringLiteral("question") << 0xF059u << false;
        QTest::newRow("hold and tour share a hand") << QStringLiteral("tour") << 0xF25Au << false;
        QTest::newRow("announce") << QStringLiteral("announce") << 0xF0A1u << true;
        QTest::newRow("star") << QStringLiteral("star") << 0xF005u << false;
        QTest::newRow("another case: the fallback") << QStringLiteral("Books") << 0xF005u << false;
        QTest::newRow("unknown: the fallback") << QStringLiteral("rocket") << 0xF005u << false;
        QTest::newRow("empty: the fallback") << QString() << 0xF005u << false;
    }
    void glyphs()
    {
        QFETCH(QString, key);
        QFETCH(uint, codePoint);
        QFETCH(bool, solid);
        // The outer parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(noticeGlyph(key), (NoticeGlyph{char32_t(codePoint), solid}));
    }

    void rise_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("elapsedMs");
        QTest::addColumn<bool>("reduced");
        QTest::addColumn<double>("progress");
        QTest::newRow("the first row at the start") << 0 << 0 << false << 0.0;
        // Half of the 420 ms run gives 1 - 0.5^3 = 0.875, so the rise is fast first and slow at
        // its end. Row 3 starts at 3 * 40 = 120 and is in place at 540.
        QTest::newRow("the first row half way") << 0 << 210 << false << 0.875;
        QTest::newRow("row 13 not yet") << 13 << 519 << false << 0.0;
        QTest::newRow("row 14 starts at 560") << 14 << 560 << false << 0.0;
        // Rows past 14 share its start, 560: at 770 row 19 is 210 ms into its run, as far as row
        // 14.
        QTest::newRow("row 19 with row 14") << 19 << 770 << false << 0.875;
        QTest::newRow("row 19 in place at 980") << 19 << 980 << false << 1.0;
        QTest::newRow("row 3 in place after its run") << 3 << 540 << false << 1.0;
        QTest::newRow("animations off: in place at once") << 19 << 0 << true << 1.0;
    }
    void rise()
    {
        QFETCH(int, row);
        QFETCH(int, elapsedMs);
        QFETCH(bool, reduced);
        QFETCH(double, progress);
        // An absolute tolerance, because QCOMPARE's fuzzy comparison is relative and accepts
        // nothing but an exact 0 next to 0.
        QVERIFY(std::abs(NoticeRise::progress(row, elapsedMs, reduced) - progress) < 1e-9);
        // The offset is what remains of 0.12: at progress 0.875 it is 0.015.
        QVERIFY(std::abs(NoticeRise::offset(row, elapsedMs, reduced) - 0.12 * (1 - progress)) < 1e-9);
    }

    void twentyRowsStartAndEndTogether()
    {
        // 980 is the last start, 560, plus one run of 420 ms.
        QCOMPARE(NoticeRise::kEntranceMs, 980);
        for (int row = 0; row < 20; ++row) {
            QCOMPARE(NoticeRise::startMs(row), row < 14 ? row * 40 : 560);
            // At the end the values must be exact, so that no row rests a fraction off its place.
            QCOMPARE(NoticeRise::progress(row, 980), 1.0);
            QCOMPARE(NoticeRise::offset(row, 980), 0.0);
        }
    }

    void glowColours_data()
    {
        QTest::addColumn<QColor>("accent");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<double>("base");
        QTest::addColumn<double>("blob");
        QTest::newRow("dark") << QColor(0x1f, 0x7a, 0x5c) << true << 0.08 << 0.13;
        QTest::newRow("light") << QColor(0x1f, 0x7a, 0x5c) << false << 0.12 << 0.17;
        // Replaced, not multiplied.
        QTest::newRow("a faded accent") << QColor(0x1f, 0x7a, 0x5c, 128) << false << 0.12 << 0.17;
    }
    void glowColours()
    {
        QFETCH(QColor, accent);
        QFETCH(bool, dark);
        QFETCH(double, base);
        QFETCH(double, blob);
        const NoticeGlowColours colours = noticeGlowColours(accent, dark);
        // Alpha is stored in integer steps, so the fraction read back is slightly off; 0.005 is
        // still far below the gap between the dark and light values. A multiplied alpha of 128
        // would give about 0.06 instead of 0.12 and fail.
        QVERIFY(std::abs(colours.base.alphaF() - base) < 0.005);
        QVERIFY(std::abs(colours.blob.alphaF() - blob) < 0.005);
        // rgb() leaves the alpha out, so this compares the hue alone.
        QCOMPARE(colours.base.rgb(), accent.rgb());
    }

    void blobsDrift_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<double>("drift");
        QTest::addColumn<QPointF>("centre");
        QTest::addColumn<double>("radius");
        QTest::newRow("first blob at 0") << 0 << 0.0 << QPointF(0.5, 0.15) << 0.85;
        QTest::newRow("first blob a quarter on") << 0 << 0.25 << QPointF(0.72, 0.1) << 0.85;
        // The second blob starts 1.9 radians into its circle, at about (0.111, 0.866), so the two
        // do not move in step.
        QTest::newRow("second blob at 0") << 1 << 0.0 << QPointF(0.15 + 0.12 * std::cos(1.9), 0.8 + 0.07 * std::sin(1.9))
                                          << 0.95;
        QTest::newRow("a whole cycle is back") << 1 << 1.0 << QPointF(0.15 + 0.12 * std::cos(1.9), 0.8 + 0.07 * std::sin(1.9))
                                               << 0.95;
    }
    void blobsDrift()
    {
        QFETCH(int, which);
        QFETCH(double, drift);
        QFETCH(QPointF, centre);
        QFETCH(double, radius);
        const NoticeBlob blob = noticeBlob(which, drift);
        // A whole cycle adds a full turn to the angle, which may differ in the last digits, hence
        // the tolerance.
        QVERIFY2((blob.centre - centre).manhattanLength() < 1e-9, qPrintable(QStringLiteral("%1,%2").arg(blob.centre.x()).arg(blob.centre.y())));
        QCOMPARE(blob.radius, radius);
        QCOMPARE(blob.opacity, which == 0 ? 1.0 : 0.8);
    }
};

QTEST_GUILESS_MAIN(TestNoticeLook)
#include "tst_notice_look.moc"
