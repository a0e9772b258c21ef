/*
 * Checks digit conversion, the switch, counted nouns and Hijri dates against fixed expected texts,
 * and the calendar also against a separate formula. Data functions supply rows for the test of the
 * same name, which runs once per row. The digit switch is shared by the whole process, so tests
 * that turn it on must turn it off again, and several later checks depend on it being off.
 */
#include "core/numerals/arabic_noun.h"
#include "core/numerals/hijri_date.h"
#include "core/numerals/numerals.h"
#include "core/numerals/numerals_switch.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

using namespace sq;

namespace {

// Julian day number of a date of the tabular Islamic calendar (civil epoch, 16 July 622
// Julian, leap years 2, 5, 7, 10, 13, 16, 18, 21, 24, 26, 29 of each 30), computed
// independently of QCalendar.
qint64 tabularIslamicToJulianDay(int year, int month, int day)
{
    // Months alternate 30 and 29 days, so (59 * (month - 1) + 1) / 2 gives the days before a
    // month: 0, 30, 59 and so on. (3 + 11 * year) / 30 counts the leap days of earlier years: 0
    // for year 2, 1 for year 3. For 1 Ramadan 1445 the sum is 1 + 236 + 511176 + 529 + 1948439 =
    // 2460381, which is 11 March 2024.
    return day + (59 * (month - 1) + 1) / 2 + (year - 1) * 354LL + (3 + 11LL * year) / 30 + 1948439;
}

// Holds the switch at a value for one block. The destructor sets it to false rather than to the
// earlier value, so scopes do not nest. It also runs when a failed QCOMPARE returns early, which
// keeps one failure from spreading to the following tests.
struct EasternScope
{
    explicit EasternScope(bool eastern) { setNumeralsUseEastern(eastern); }
    ~EasternScope() { setNumeralsUseEastern(false); }
};

} // namespace

// Qt Test finds the tests through the private slots and runs them in the order declared here. A
// slot ending in _data is not a test itself but fills the table for the slot whose name it
// extends.
class TestNumerals : public QObject
{
    Q_OBJECT

private slots:
    void toWesternNumeralsConvertsOnlyArabicIndicDigits_data();
    void toWesternNumeralsConvertsOnlyArabicIndicDigits();
    void formatNumeralsWritesOneDigitSet_data();
    void formatNumeralsWritesOneDigitSet();
    void formatNumeralsFollowsTheSwitch();
    void switchNotifiesOnlyOnChange();
    void textWithoutForeignDigitsIsShared();
    void toArabicDigitsIgnoresTheSwitch_data();
    void toArabicDigitsIgnoresTheSwitch();

    void countedNounTakesTheFormOfItsLastTwoDigits_data();
    void countedNounTakesTheFormOfItsLastTwoDigits();
    void everyNounIsReachableByName();

    void hijriLabelCrossesMonthAndYearBoundaries_data();
    void hijriLabelCrossesMonthAndYearBoundaries();
    void hijriCorrectionMovesTheDayButNotTheWeekday_data();
    void hijriCorrectionMovesTheDayButNotTheWeekday();
    void hijriLabelFollowsTheNumerals();
    void hijriMatchesTheTabularCalendar();
    void hijriOfAnInvalidDateIsEmpty();
    void correctionLabelNamesDirectionAndSize_data();
    void correctionLabelNamesDirectionAndSize();
};

void TestNumerals::toWesternNumeralsConvertsOnlyArabicIndicDigits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("all ten") << QStringLiteral("٠١٢٣٤٥٦٧٨٩") << QStringLiteral("0123456789");
    QTest::newRow("mixed with letters") << QStringLiteral("صفحة ١٢ من 602") << QStringLiteral("صفحة 12 من 602");
    // These are Persian digits, U+06F1 to U+06F3, outside the converted range though some look the
    // same.
    QTest::newRow("extended arabic-indic stays") << QStringLiteral("۱۲۳") << QStringLiteral("۱۲۳");
    // The emoji takes two UTF-16 units, both surrogates, which lie far from either digit range and
    // so pass through unchanged.
    QTest::newRow("supplementary plane copied") << QStringLiteral("😀١") << QStringLiteral("😀1");
}

void TestNumerals::toWesternNumeralsConvertsOnlyArabicIndicDigits()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(toWesternNumerals(text), expected);
}

void TestNumerals::formatNumeralsWritesOneDigitSet_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("eastern");
    QTest::addColumn<QString>("expected");
    // The input mixes both digit sets, so each direction has some digits to convert and some to
    // leave.
    QTest::newRow("clock, western") << QStringLiteral("١٢:30") << false << QStringLiteral("12:30");
    QTest::newRow("clock, eastern") << QStringLiteral("١٢:30") << true << QStringLiteral("١٢:٣٠");
    QTest::newRow("decimal, eastern") << QStringLiteral("1.25") << true << QStringLiteral("١.٢٥");
    // Only digits are mapped; the minus sign here and the decimal point above stay as they are.
    QTest::newRow("negative, eastern") << QStringLiteral("-7") << true << QStringLiteral("-٧");
    QTest::newRow("persian digits untouched") << QStringLiteral("۴2") << true << QStringLiteral("۴٢");
    QTest::newRow("no digits") << QStringLiteral("سورة") << true << QStringLiteral("سورة");
}

void TestNumerals::formatNumeralsWritesOneDigitSet()
{
    QFETCH(QString, text);
    QFETCH(bool, eastern);
    QFETCH(QString, expected);
    // The switch is still off at this point, so the eastern rows show that the argument decides
    // and not the switch.
    QCOMPARE(formatNumerals(text, eastern), expected);
    // From here the overload without a digit set must agree with the explicit one.
    EasternScope scope(eastern);
    QCOMPARE(formatNumerals(text), expected);
    QCOMPARE(NumeralString{text}.n(), expected);
}

void TestNumerals::formatNumeralsFollowsTheSwitch()
{
    // Holds only if the tests run before this one left the switch off.
    QVERIFY(!numeralsUseEastern());
    QCOMPARE(formatNumerals(QStringLiteral("602")), QStringLiteral("602"));
    {
        EasternScope scope(true);
        QVERIFY(numeralsUseEastern());
        QCOMPARE(formatNumerals(QStringLiteral("602")), QStringLiteral("٦٠٢"));
    }
    // The scope has ended, so Western digits are in force again. Arabic-Indic input shows that
    // this setting converts text actively and does not merely leave it alone.
    QCOMPARE(formatNumerals(QStringLiteral("٦٠٢")), QStringLiteral("602"));
}

void TestNumerals::switchNotifiesOnlyOnChange()
{
    QSignalSpy spy(NumeralsSwitch::instance(), &NumeralsSwitch::useEasternChanged);
    // The switch is already off, so setting it to the same value must stay silent.
    setNumeralsUseEastern(false);
    QCOMPARE(spy.count(), 0);
    setNumeralsUseEastern(true);
    // The repeated call must add no second signal.
    setNumeralsUseEastern(true);
    QCOMPARE(spy.count(), 1);
    QVERIFY(NumeralsSwitch::instance()->useEastern());
    // Counts as the second change and also leaves the switch off for later tests.
    setNumeralsUseEastern(false);
    QCOMPARE(spy.count(), 2);
}

void TestNumerals::textWithoutForeignDigitsIsShared()
{
    // repeated() builds the text in a buffer of its own at run time. Equal constData() pointers
    // then mean the result shares that buffer, as constData() never detaches and a copy would have
    // another address.
    const QString text = QStringLiteral("page 12 of 602").repeated(4);
    QCOMPARE(formatNumerals(text, false).constData(), text.constData());
    QCOMPARE(toWesternNumerals(text).constData(), text.constData());
}

void TestNumerals::toArabicDigitsIgnoresTheSwitch_data()
{
    QTest::addColumn<qint64>("n");
    QTest::addColumn<QString>("expected");
    QTest::newRow("zero") << qint64(0) << QStringLiteral("٠");
    QTest::newRow("page") << qint64(602) << QStringLiteral("٦٠٢");
    QTest::newRow("negative") << qint64(-45) << QStringLiteral("-٤٥");
    QTest::newRow("large") << qint64(1234567890123) << QStringLiteral("١٢٣٤٥٦٧٨٩٠١٢٣");
}

void TestNumerals::toArabicDigitsIgnoresTheSwitch()
{
    // The switch is off while these rows run, so Arabic-Indic output can only come from the
    // function's own choice.
    QFETCH(qint64, n);
    QFETCH(QString, expected);
    QCOMPARE(toArabicDigits(n), expected);
}

// The rows sit on both sides of each change of form: 2 and 3, 10 and 11, 99 and 100, 102 and 103.
// Numbers 1 and 2 give the same kind of phrase in either digit set because they carry no digits.
void TestNumerals::countedNounTakesTheFormOfItsLastTwoDigits_data()
{
    QTest::addColumn<qint64>("n");
    QTest::addColumn<bool>("eastern");
    QTest::addColumn<QString>("expected");
    QTest::newRow("0") << qint64(0) << false << QStringLiteral("0 آية");
    QTest::newRow("1") << qint64(1) << false << QStringLiteral("آية واحدة");
    QTest::newRow("1 eastern") << qint64(1) << true << QStringLiteral("آية واحدة");
    QTest::newRow("2") << qint64(2) << true << QStringLiteral("آيتان");
    QTest::newRow("3") << qint64(3) << false << QStringLiteral("3 آيات");
    QTest::newRow("10") << qint64(10) << false << QStringLiteral("10 آيات");
    QTest::newRow("11") << qint64(11) << false << QStringLiteral("11 آيةً");
    QTest::newRow("99") << qint64(99) << false << QStringLiteral("99 آيةً");
    QTest::newRow("100") << qint64(100) << false << QStringLiteral("100 آية");
    QTest::newRow("101") << qint64(101) << false << QStringLiteral("101 آية");
    // 102 ends in 02 but is not the dual: only exactly 2 is, and a remainder of 2 takes the plain
    // form.
    QTest::newRow("102") << qint64(102) << false << QStringLiteral("102 آية");
    QTest::newRow("103") << qint64(103) << false << QStringLiteral("103 آيات");
    QTest::newRow("103 eastern") << qint64(103) << true << QStringLiteral("١٠٣ آيات");
    QTest::newRow("6214 eastern") << qint64(6214) << true << QStringLiteral("٦٢١٤ آيةً");
}

void TestNumerals::countedNounTakesTheFormOfItsLastTwoDigits()
{
    QFETCH(qint64, n);
    QFETCH(bool, eastern);
    QFETCH(QString, expected);
    QCOMPARE(nouns::ayah.count(n, eastern), expected);
    // Turns the switch to the row's digit set, so the overload that reads it must give the same
    // phrase.
    EasternScope scope(eastern);
    QCOMPARE(nouns::ayah.count(n), expected);
}

void TestNumerals::everyNounIsReachableByName()
{
    const QStringList names{"ayah", "similarAyah", "surah", "word", "place", "topic", "pause",
                            "fatwa", "benefit", "rhetoricalBenefit", "question", "narration",
                            "clip", "savedItem", "book", "line", "notice", "tafsir"};
    // Collects addresses rather than names, so two names mapped to the same noun would leave the
    // set short of 18.
    QSet<const ArabicNoun*> seen;
    for (const QString& name : names) {
        const ArabicNoun* noun = ArabicNoun::byName(name);
        QVERIFY2(noun, qPrintable(name));
        seen.insert(noun);
        // 2 returns the dual without a number, while 11 is the smallest count that takes the
        // accusative. Together they test both the early return and the composed phrase.
        QCOMPARE(noun->count(2, false), noun->two.toString());
        QCOMPARE(noun->count(11, false), QStringLiteral("11 ") + noun->accusative.toString());
    }
    QCOMPARE(seen.size(), 18);
    QVERIFY(!ArabicNoun::byName(u"Ayah"));
    // This noun has the same text for its accusative and plain forms, so 12 shows no added ending.
    QCOMPARE(nouns::fatwa.count(12, false), QStringLiteral("12 فتوى"));
}

// The rows come in pairs of neighbouring days. Sha'ban ends at 29, while Dhu al-Hijja reaches 30
// because 1445 is a leap year: it is the fifth of its 30-year cycle, and 5 is among the leap years
// listed above.
void TestNumerals::hijriLabelCrossesMonthAndYearBoundaries_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("expected");
    QTest::newRow("last of sha'ban") << QDate(2024, 3, 10) << QStringLiteral("الأحد، 29 شعبان 1445 هـ");
    QTest::newRow("first of ramadan") << QDate(2024, 3, 11) << QStringLiteral("الإثنين، 1 رمضان 1445 هـ");
    QTest::newRow("last of the year") << QDate(2024, 7, 7) << QStringLiteral("الأحد، 30 ذو الحجة 1445 هـ");
    QTest::newRow("new year") << QDate(2024, 7, 8) << QStringLiteral("الإثنين، 1 محرم 1446 هـ");
}

void TestNumerals::hijriLabelCrossesMonthAndYearBoundaries()
{
    QFETCH(QDate, date);
    QFETCH(QString, expected);
    QCOMPARE(HijriDate::label(QDateTime(date, QTime(12, 0)), 0, false), expected);
    // Any time of the local day gives the same date: the conversion is by calendar day.
    QCOMPARE(HijriDate::label(QDateTime(date, QTime(0, 0)), 0, false), expected);
    QCOMPARE(HijriDate::label(QDateTime(date, QTime(23, 59)), 0, false), expected);
}

void TestNumerals::hijriCorrectionMovesTheDayButNotTheWeekday_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("correction");
    QTest::addColumn<QString>("expected");
    // Without correction this Monday is 1 Ramadan, so the negative rows cross back into Sha'ban
    // while the weekday stays Monday.
    const QDate monday(2024, 3, 11);
    QTest::newRow("-2") << monday << -2 << QStringLiteral("الإثنين، 28 شعبان 1445 هـ");
    QTest::newRow("-1") << monday << -1 << QStringLiteral("الإثنين، 29 شعبان 1445 هـ");
    QTest::newRow("0") << monday << 0 << QStringLiteral("الإثنين، 1 رمضان 1445 هـ");
    QTest::newRow("+1") << monday << 1 << QStringLiteral("الإثنين، 2 رمضان 1445 هـ");
    QTest::newRow("+2") << monday << 2 << QStringLiteral("الإثنين، 3 رمضان 1445 هـ");
    // Uncorrected, this Friday is 5 Ramadan, so a step either way stays within the month.
    QTest::newRow("friday +1") << QDate(2024, 3, 15) << 1 << QStringLiteral("الجمعة، 6 رمضان 1445 هـ");
    QTest::newRow("friday -1") << QDate(2024, 3, 15) << -1 << QStringLiteral("الجمعة، 4 رمضان 1445 هـ");
}

void TestNumerals::hijriCorrectionMovesTheDayButNotTheWeekday()
{
    QFETCH(QDate, date);
    QFETCH(int, correction);
    QFETCH(QString, expected);
    QCOMPARE(HijriDate::label(QDateTime(date, QTime(9, 30)), correction, false), expected);
}

void TestNumerals::hijriLabelFollowsTheNumerals()
{
    const QDateTime date(QDate(2024, 3, 11), QTime(8, 0));
    // The switch is off here, so the eastern digits come from the argument; the second check gets
    // them from the switch.
    QCOMPARE(HijriDate::label(date, 0, true), QStringLiteral("الإثنين، ١ رمضان ١٤٤٥ هـ"));
    EasternScope scope(true);
    QCOMPARE(HijriDate::label(date, 0), QStringLiteral("الإثنين، ١ رمضان ١٤٤٥ هـ"));
}

void TestNumerals::hijriMatchesTheTabularCalendar()
{
    // Every day of 1440..1460 AH, each converted back through the independent formula.
    const QDate first(2018, 9, 1);
    // Walks 366 * 21 = 7686 consecutive days, enough to pass many month ends and both common and
    // leap years.
    for (int offset = 0; offset < 366 * 21; ++offset) {
        const QDate date = first.addDays(offset);
        const HijriDate h = HijriDate::of(QDateTime(date, QTime(12, 0)), 0);
        // A failed conversion has month 0 and stops here, before its zeros reach the formula.
        QVERIFY(h.month >= 1 && h.month <= 12);
        // Comparing by hand builds the message only for a day that differs, not for each day of
        // the loop.
        if (tabularIslamicToJulianDay(h.year, h.month, h.day) != date.toJulianDay())
            QFAIL(qPrintable(QStringLiteral("%1 gave %2/%3/%4").arg(date.toString(Qt::ISODate)).arg(h.day).arg(h.month).arg(h.year)));
    }
}

void TestNumerals::hijriOfAnInvalidDateIsEmpty()
{
    QCOMPARE(HijriDate::of(QDateTime(), 0), HijriDate{});
    // A nonzero correction must not turn an invalid date into a valid one.
    QCOMPARE(HijriDate::label(QDateTime(), 1, false), QString());
}

// Covers the whole range of the setting, -2..2. The sign picks before or after the calendar, the
// magnitude picks one day or two, and 0 has a text of its own without a direction.
void TestNumerals::correctionLabelNamesDirectionAndSize_data()
{
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("expected");
    QTest::newRow("-2") << -2 << QStringLiteral("يومان قبل التقويم");
    QTest::newRow("-1") << -1 << QStringLiteral("يوم واحد قبل التقويم");
    QTest::newRow("0") << 0 << QStringLiteral("دون تعديل");
    QTest::newRow("1") << 1 << QStringLiteral("يوم واحد بعد التقويم");
    QTest::newRow("2") << 2 << QStringLiteral("يومان بعد التقويم");
}

void TestNumerals::correctionLabelNamesDirectionAndSize()
{
    QFETCH(int, days);
    QFETCH(QString, expected);
    QCOMPARE(HijriDate::correctionLabel(days), expected);
}

// Creates a QCoreApplication without a GUI, so the tests need no display, and
// NumeralsSwitch::instance() finds an application whose thread it can compare with its own.
QTEST_GUILESS_MAIN(TestNumerals)
#include "tst_numerals.moc"
