/*
 * Checks the rules behind a tray card's head: which parts of its row show and with what padding,
 * the chip for hidden lines, the ends of the font stepper, and when the copy button and subtitle
 * row appear. The rules are called as plain functions on values, with no view built and no state
 * carried from one test to the next. Tables feed the first three tests; the last one checks its
 * few cases directly.
 */
#include "features/quran/tray/ayah_tray_card_header.h"
#include "features/quran/tray/ayah_tray_frame_layout.h"

#include "core/numerals/arabic_noun.h"

#include <QtTest/QTest>

using namespace sq;
using namespace Qt::StringLiterals;

class TstAyahTrayCardHeader : public QObject
{
    Q_OBJECT

private slots:
    void headRow_data()
    {
        QTest::addColumn<bool>("compact");
        QTest::addColumn<bool>("part");
        QTest::addColumn<bool>("subtitle");
        QTest::addColumn<bool>("stepper");
        QTest::addColumn<bool>("expand");
        QTest::addColumn<bool>("trailing");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("subtitleShown");
        QTest::addColumn<QMarginsF>("padding");
        QTest::addColumn<bool>("headButton");
        QTest::addColumn<bool>("iconButton");

        // Margins run left, top, right, bottom, so the three paddings share the left 16 and differ
        // in the top, right and bottom.
        const QMarginsF wide(16, 10, 12, 10), narrow(16, 2, 6, 2), part(16, 0, 6, 0);
        QTest::newRow("subtitle alone") << true << false << true << false << false << false << true << true << wide
                                        << false << false;
        // The same subtitle as in the row above, now with an expand control: the subtitle gives
        // way, and the full form picks the icon button over the head button.
        QTest::newRow("subtitle beside expand: hidden")
            << false << false << true << false << true << false << true << false << wide << false << true;
        QTest::newRow("compact stepper: narrow")
            << true << false << false << true << false << false << true << false << narrow << false << false;
        QTest::newRow("full stepper: wide") << false << false << false << true << false << false << true << false
                                            << wide << false << false;
        QTest::newRow("compact expand: the head button")
            << true << false << false << false << true << false << true << false << narrow << true << false;
        // With shown false the test stops early, so the padding and button columns of this row are
        // never compared.
        QTest::newRow("part form with nothing: no row")
            << true << true << false << false << false << false << false << false << QMarginsF() << false << false;
        QTest::newRow("part form with a subtitle")
            << true << true << true << false << false << false << true << true << part << false << false;
        // Not compact, yet it takes the head button: the part form decides this before the full
        // mode does.
        QTest::newRow("part form expands with the head button in full mode")
            << false << true << false << false << true << false << true << false << part << true << false;
    }
    void headRow()
    {
        QFETCH(bool, compact);
        QFETCH(bool, part);
        AyahTrayHeaderAsk ask;
        ask.compact = compact;
        ask.partMode = part;
        QFETCH(bool, subtitle);
        QFETCH(bool, stepper);
        QFETCH(bool, expand);
        QFETCH(bool, trailing);
        ask.hasSubtitle = subtitle;
        ask.showFontStepper = stepper;
        ask.hasExpand = expand;
        ask.hasTrailing = trailing;
        const AyahTrayHeaderLayout l = ayahTrayHeaderLayout(ask);
        QTEST(l.shown, "shown");
        // The remaining fields are checked only for a row that shows.
        if (!l.shown)
            return;
        QCOMPARE(l.iconAndTitle, !part);
        QTEST(l.subtitle, "subtitleShown");
        QTEST(l.padding, "padding");
        QTEST(l.expandHeadButton, "headButton");
        QTEST(l.expandIconButton, "iconButton");
        // The 8 px gap needs the stepper in the full form: the "full stepper" row expects 8, the
        // "compact stepper" row 0.
        QCOMPARE(l.stepperGap, stepper && !compact && !part ? 8.0 : 0.0);
        QCOMPARE(l.expandGap, l.expandIconButton ? 6.0 : 0.0);
    }

    void hiddenLinesChip_data()
    {
        QTest::addColumn<int>("above");
        QTest::addColumn<int>("below");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("down");
        QTest::addColumn<QString>("phrase");
        // Lines below win even when more are hidden above: of 3 above and 2 below, the chip points
        // down and counts the 2.
        QTest::newRow("2 below, 3 above") << 3 << 2 << true << true << u"سطران من الآية"_s;
        QTest::newRow("1 above") << 1 << 0 << true << false << u"سطر واحد من الآية"_s;
        QTest::newRow("11 below") << 0 << 11 << true << true << nouns::line.count(11) + u" من الآية"_s;
        QTest::newRow("none") << 0 << 0 << false << false << QString();
    }
    void hiddenLinesChip()
    {
        QFETCH(int, above);
        QFETCH(int, below);
        QFETCH(bool, shown);
        QFETCH(bool, down);
        QFETCH(QString, phrase);
        const AyahTrayHiddenLinesChip chip = ayahTrayHiddenLinesChip(above, below);
        QCOMPARE(chip.shown, shown);
        QCOMPARE(chip.down, down);
        QCOMPARE(chip.phrase, phrase);
        // The spoken text must name the same end of the page as the arrow; a hidden chip's spoken
        // text is left unchecked.
        if (shown)
            QVERIFY(chip.spoken.endsWith(down ? u"أسفل الصفحة"_s : u"أعلى الصفحة"_s));
    }

    void stepperEnds_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<bool>("up");
        QTest::addColumn<bool>("down");
        QTest::newRow("1.5") << 1.5 << false << true;
        QTest::newRow("0.86") << 0.86 << true << false;
        QTest::newRow("1.0") << 1.0 << true << true;
        // The upper end has a tolerance: 1.4995 already counts as 1.5, so a scale that falls just
        // short through rounding offers no further step.
        QTest::newRow("1.4995") << 1.4995 << false << true;
    }
    void stepperEnds()
    {
        QFETCH(double, scale);
        QTEST(trayFontStepperCanIncrease(scale), "up");
        QTEST(trayFontStepperCanDecrease(scale), "down");
        // The faded look of a disabled control does not depend on the scale, so each row repeats
        // the same check.
        const AyahTrayControlAlphas off = ayahTrayControlAlphas(false);
        QCOMPARE(off.fill, 0.05);
        QCOMPARE(off.content, 0.35);
    }

    void copyButtonAndFirstHead()
    {
        // Text of blanks alone counts as nothing to copy, the same as a null string.
        QVERIFY(!ayahTrayCopyShown(u"   \n\t"_s));
        QVERIFY(!ayahTrayCopyShown(QString()));
        QVERIFY(ayahTrayCopyShown(u" بسم "_s));
        // Either a subtitle or the second argument is enough to show the row; it hides only when
        // both are missing.
        QVERIFY(!ayahTraySubtitleRowShown(QString(), false));
        QVERIFY(ayahTraySubtitleRowShown(QString(), true));
        QVERIFY(ayahTraySubtitleRowShown(u"البقرة ٢٥٥"_s, false));
        // Without a word strip the first card shows the ayah text cut at 90.
        QCOMPARE(ayahTrayShortText(QString(90, u'م')), QString(90, u'م'));
        // The ellipsis comes on top of the 90 kept letters, so 91 letters give a result that is
        // again 91 long.
        QCOMPARE(ayahTrayShortText(QString(91, u'م')), QString(90, u'م') + u"…"_s);
    }
};

// No application object is created, so the functions tested here have to work without an event
// loop.
QTEST_APPLESS_MAIN(TstAyahTrayCardHeader)
#include "tst_ayah_tray_card_header.moc"
