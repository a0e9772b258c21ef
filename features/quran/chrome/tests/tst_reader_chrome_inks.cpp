/*
 * Checks how the reader's chrome colours are derived from a page palette, and how an overview
 * colour is mixed in and announced. Palettes go through one function that returns text, fill and
 * stroke inks, with separate light and dark recipes. The blend is tested as a pure function on
 * explicit values, while the published overview is a process-wide object that starts clear, so its
 * test needs to find it untouched.
 */
#include "core/theme/mushaf_palettes.h"
#include "features/quran/chrome/reader_chrome_ink.h"
#include "features/quran/chrome/reader_overview.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <cmath>

using namespace sq;

namespace {

// Channels in 0..255 with their alpha in 0..1, compared to within half a step.
bool near(const QColor& c, double r, double g, double b, double a)
{
    // Half a step absorbs rounding to 8 bits. The alpha limit of 0.003 lies between half an 8-bit
    // step, about 0.002, and a whole one, about 0.0039, so rounding passes.
    auto close = [](double x, double y) { return std::abs(x - y) <= 0.5; };
    return close(c.redF() * 255, r) && close(c.greenF() * 255, g) && close(c.blueF() * 255, b)
        && std::abs(c.alphaF() - a) <= 0.003;
}

QString describe(const QColor& c)
{
    // Channels are printed unrounded, so a failure shows the fraction that missed the limit.
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(c.redF() * 255).arg(c.greenF() * 255).arg(c.blueF() * 255).arg(c.alphaF());
}

} // namespace

class TestReaderChromeInks : public QObject
{
    Q_OBJECT

private slots:
    void lightPageInks();
    void darkPageInks();
    void blend_data();
    void blend();
    void overviewStartsClearAndNotifiesOnlyOnChange();
};

void TestReaderChromeInks::lightPageInks()
{
    const MushafPalette& light = *MushafPalettes::byId(u"default_light");
    // The red channel of the text runs from 16 toward 163: 16 + 0.35 × 147 = 67.45.
    const ReaderChromeInk ink = ReaderChromeInk::of(light, false);
    // Ink 101010 drawn 35 % toward the accent A3812B; paper FBF6E9 55 % toward white.
    QVERIFY2(near(ink.text, 67.45, 55.55, 25.45, 0.92), qPrintable(describe(ink.text)));
    // Red goes from 251 toward 255: 251 + 0.55 × 4 = 253.2.
    QVERIFY2(near(ink.fill, 253.2, 250.95, 245.1, 0.82), qPrintable(describe(ink.fill)));
    // The stroke is the accent itself, unmixed, with only its alpha lowered.
    QVERIFY2(near(ink.stroke, 0xA3, 0x81, 0x2B, 0.54), qPrintable(describe(ink.stroke)));
}

void TestReaderChromeInks::darkPageInks()
{
    const MushafPalette& dark = *MushafPalettes::byId(u"default_dark");
    // The dark recipe mixes nothing here: text and fill share one colour and differ only in alpha,
    // 0.74 against 0.1.
    const ReaderChromeInk ink = ReaderChromeInk::of(dark, true);
    QVERIFY2(near(ink.text, 0xE6, 0xDF, 0xD0, 0.74), qPrintable(describe(ink.text)));
    QVERIFY2(near(ink.fill, 0xE6, 0xDF, 0xD0, 0.1), qPrintable(describe(ink.fill)));
    // No accent of its own: the gold.
    QVERIFY2(near(ink.stroke, 0xB1, 0x8C, 0x45, 0.46), qPrintable(describe(ink.stroke)));
}

void TestReaderChromeInks::blend_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QColor>("ground");
    QTest::addColumn<double>("t");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("t 0: the colour, whatever the ground") << QColor(10, 20, 30) << QColor(200, 100, 0) << 0.0
                                                          << QColor(10, 20, 30);
    // At 1 the ground replaces the colour entirely, its alpha of 128 included.
    QTest::newRow("t 1: the ground") << QColor(10, 20, 30) << QColor(200, 100, 0, 128) << 1.0
                                     << QColor(200, 100, 0, 128);
    // Alpha is mixed like the other channels: halfway between 255 and 55 is 155.
    QTest::newRow("half way, alpha too") << QColor(0, 0, 0, 255) << QColor(200, 100, 50, 55) << 0.5
                                         << QColor(100, 50, 25, 155);
}

void TestReaderChromeInks::blend()
{
    QFETCH(QColor, colour);
    QFETCH(QColor, ground);
    QFETCH(double, t);
    QFETCH(QColor, expected);
    const QColor got = readerOverviewBlend(colour, {ground, t});
    QVERIFY2(near(got, expected.red(), expected.green(), expected.blue(), expected.alphaF()), qPrintable(describe(got)));
}

void TestReaderChromeInks::overviewStartsClearAndNotifiesOnlyOnChange()
{
    ReaderOverview& overview = ReaderOverview::instance();
    QCOMPARE(overview.value(), (ReaderOverviewValue{QColor(Qt::transparent), 0}));
    QSignalSpy changes(&overview, &ReaderOverview::changed);
    // Publishing the value already held is silent.
    overview.publish(QColor(Qt::transparent), 0);
    QCOMPARE(changes.count(), 0);
    // 1.5 is clamped to 1.0 before it is stored, so publishing 1.0 with the same colour next is no
    // change.
    overview.publish(QColor(20, 20, 20), 1.5);
    QCOMPARE(overview.t(), 1.0);
    QCOMPARE(changes.count(), 1);
    overview.publish(QColor(20, 20, 20), 1.0);
    QCOMPARE(changes.count(), 1);
    // The object outlives this test, so the amount goes back to 0, at which a blend ignores the
    // ground colour left behind.
    overview.publish(QColor(20, 20, 20), 0);
}

// Colours need no GUI application, so a core one is enough and no display is required.
QTEST_GUILESS_MAIN(TestReaderChromeInks)
#include "tst_reader_chrome_inks.moc"
