/*
 * Data-driven checks of the pure rules behind the listening setup sheet: snapping stored counts
 * and factors to the offered choices, turning page entries and places into ayah ranges, matching
 * picker searches, and building labels. Most tests come as a pair, where the "_data" slot fills
 * rows of input and expected result and its namesake fetches one row and compares. The functions
 * under test are called directly, without fakes of the engine or the downloads. The one state they
 * share is the global numerals setting, which some tests switch to Eastern digits and the cleanup
 * puts back.
 */
#include "core/numerals/numerals.h"
#include "features/quran/listening/listening_picker_rows.h"
#include "features/quran/listening/listening_setup_rules.h"
#include "features/quran/listening/scripted_listening_ports.h"

#include <QtTest/QTest>

using namespace sq;
using namespace sq::listening_testing;

// addColumn and QFETCH carry values by meta type, so both list types are declared here, ahead of
// their first use. The macro has to stand at global scope, hence the qualified names.
Q_DECLARE_METATYPE(QList<sq::QuranAudioRange>)
Q_DECLARE_METATYPE(QList<sq::PageAyahEntry>)

class TestListeningSetupRules : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this after each data row, also after a failed one, so a row that turned Eastern
    // digits on cannot change the labels and searches of the next.
    void cleanup() { setNumeralsUseEastern(false); }
    void repeatCountsSnapToTheChoices_data();
    void repeatCountsSnapToTheChoices();
    void turnFactorsKeptOnlyOnTheChoices_data();
    void turnFactorsKeptOnlyOnTheChoices();
    void pageRanges_data();
    void pageRanges();
    void rangesBetweenPlaces();
    void pickerSearch_data();
    void pickerSearch();
    void pickerSearchByEasternNumber();
    void reciterPickerSubtitles_data();
    void gapButtonsStepThroughTheList_data();
    void gapButtonsStepThroughTheList();
    void choiceLabels_data();
    void choiceLabels();
    void reciterPickerSubtitles();
};

void TestListeningSetupRules::repeatCountsSnapToTheChoices_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("snapped");
    QTest::newRow("1 -> 2") << 1 << 2;
    QTest::newRow("3 stays") << 3 << 3;
    QTest::newRow("4 -> 5") << 4 << 5;
    // 7 lies nearer to 5 than to 10 and still gives 10: a count between two choices goes up, not
    // to the nearest. Above the largest choice there is nothing to go up to, so 12 comes down to
    // 10.
    QTest::newRow("7 -> 10") << 7 << 10;
    QTest::newRow("12 -> 10") << 12 << 10;
    QTest::newRow("-1 stays") << -1 << -1;
}

void TestListeningSetupRules::repeatCountsSnapToTheChoices()
{
    QFETCH(int, stored);
    QFETCH(int, snapped);
    QCOMPARE(snapRepeatCount(stored), snapped);
}

void TestListeningSetupRules::turnFactorsKeptOnlyOnTheChoices_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<double>("factor");
    // Factors are stored as percent, so 150 gives 1.5. Unlike the counts, a value off the list is
    // not moved to a neighbour: 120 and 300 both fall back to 1.0.
    QTest::newRow("120 % -> 1.0") << 120 << 1.0;
    QTest::newRow("150 % kept") << 150 << 1.5;
    QTest::newRow("200 % kept") << 200 << 2.0;
    QTest::newRow("300 % -> 1.0") << 300 << 1.0;
}

void TestListeningSetupRules::turnFactorsKeptOnlyOnTheChoices()
{
    QFETCH(int, percent);
    QFETCH(double, factor);
    QCOMPARE(snapTalqeenFactor(percent), factor);
}

void TestListeningSetupRules::pageRanges_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QList<PageAyahEntry>>("entries");
    QTest::addColumn<QList<QuranAudioRange>>("ranges");
    // ayah, first page, surah
    QTest::newRow("surahs 1 and 2 on one page, listed out of order")
        << 1 << QList<PageAyahEntry>{{3, 1, 2}, {1, 1, 1}, {7, 1, 1}, {1, 1, 2}, {4, 1, 1}}
        << QList<QuranAudioRange>{{1, 1, 7}, {2, 1, 3}};
    // Ayah 76 begins on page 49, so on page 50 only 77 and 83 count and the range is 77 to 83.
    QTest::newRow("an ayah carried from the page before is left out")
        << 50 << QList<PageAyahEntry>{{76, 49, 2}, {77, 50, 2}, {83, 50, 2}}
        << QList<QuranAudioRange>{{2, 77, 83}};
    // Nothing begins on page 51, so leaving out carried ayahs would leave the page empty. In that
    // case the carried ayah 282 is kept as a range of one.
    QTest::newRow("a page inside one ayah keeps it")
        << 51 << QList<PageAyahEntry>{{282, 48, 2}} << QList<QuranAudioRange>{{2, 282, 282}};
    // Only the lowest and highest ayah of a surah matter: entries 10 and 14 give 10 to 14.
    QTest::newRow("a gap does not split the surah's range")
        << 9 << QList<PageAyahEntry>{{10, 9, 3}, {14, 9, 3}} << QList<QuranAudioRange>{{3, 10, 14}};
}

void TestListeningSetupRules::pageRanges()
{
    QFETCH(int, page);
    QFETCH(QList<PageAyahEntry>, entries);
    QFETCH(QList<QuranAudioRange>, ranges);
    QCOMPARE(pageRecitationRanges(page, entries), ranges);
}

void TestListeningSetupRules::rangesBetweenPlaces()
{
    // Surahs are numbered from 1 and the list from 0. The size check that follows guards this
    // lookup for surah 114.
    const AyahCountOf countOf = [](int surah) { return kAyahCounts.at(surah - 1); };
    QCOMPARE(kAyahCounts.size(), 114);
    // Juz 30: from 78:1 to the end of 114, one range per surah.
    const QList<QuranAudioRange> juz30 = rangesBetween({78, 1}, {114, 6}, countOf);
    // Surahs 78 to 114 inclusive: 114 - 78 + 1 = 37.
    QCOMPARE(juz30.size(), 37);
    QCOMPARE(juz30.first(), (QuranAudioRange{78, 1, 40}));
    QCOMPARE(juz30.last(), (QuranAudioRange{114, 1, 6}));
    // A hizb from the middle of one surah into the next.
    QCOMPARE(rangesBetween({2, 203}, {3, 14}, countOf), (QList<QuranAudioRange>{{2, 203, 286}, {3, 1, 14}}));
    // A start behind the end gives no range at all; the two places are not swapped.
    QVERIFY(rangesBetween({3, 15}, {3, 14}, countOf).isEmpty());
    // Stepping back from the first ayah of a surah lands on the last of the one before, 2:286.
    // This turns the opening of the next segment into the inclusive end of the current one; 1:1
    // has nothing before it and stays.
    QCOMPARE(previousAyah({3, 1}, countOf), (AyahPlace{2, 286}));
    QCOMPARE(previousAyah({3, 15}, countOf), (AyahPlace{3, 14}));
    QCOMPARE(previousAyah({1, 1}, countOf), (AyahPlace{1, 1}));
}

void TestListeningSetupRules::pickerSearch_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("findsFatihah");
    QTest::newRow("plain name") << u"الفاتحة"_qs << true;
    QTest::newRow("without alef") << u"لفتحة"_qs << true;
    QTest::newRow("hamza on the alef") << u"ألفاتحة"_qs << true;
    QTest::newRow("vowel marks and a dagger alef") << u"الفَاتِحَة"_qs << true;
    QTest::newRow("ta marbuta written as ha") << u"الفاتحه"_qs << true;
    QTest::newRow("spaces around, lower case of the English name") << u"  al-fatihah "_qs << true;
    QTest::newRow("Western number") << u"1"_qs << true;
    QTest::newRow("empty query keeps all") << u"   "_qs << true;
    QTest::newRow("no match") << u"البقرة"_qs << false;
}

void TestListeningSetupRules::pickerSearch()
{
    QFETCH(QString, query);
    QFETCH(bool, findsFatihah);
    QCOMPARE(matchesPickerQuery(query, surahPickerCandidates(allSurahs().first())), findsFatihah);
    // Shows the folding that the rows above rely on: alefs go with or without a hamza, vowel marks
    // go, outer spaces are trimmed and inner runs become one space.
    QCOMPARE(pickerSearchText(u"  إِيَّاكَ   نَعْبُدُ  "_qs), u"يك نعبد"_qs);
}

void TestListeningSetupRules::pickerSearchByEasternNumber()
{
    QList<QStringList> rows;
    for (const SurahModel& surah : allSurahs())
        rows << surahPickerCandidates(surah);
    QVERIFY(!filterPickerRows(u"١"_qs, rows).contains(0));
    // The candidates take their digits from the setting at the moment they are built, so the rows
    // must be rebuilt after the switch. Row 0 is then found by either form of its number, while
    // with Western digits the Eastern one misses it.
    setNumeralsUseEastern(true);
    rows.clear();
    for (const SurahModel& surah : allSurahs())
        rows << surahPickerCandidates(surah);
    QVERIFY(filterPickerRows(u"١"_qs, rows).contains(0));
    QVERIFY(filterPickerRows(u"1"_qs, rows).contains(0));
    QVERIFY(filterPickerRows(u"zzz"_qs, rows).isEmpty());
}

void TestListeningSetupRules::reciterPickerSubtitles_data()
{
    QTest::addColumn<bool>("isNew");
    QTest::addColumn<bool>("incomplete");
    QTest::addColumn<int>("kind"); // 0 ayah-timed, 1 surah only, 2 word timings on a surah-only voice
    QTest::addColumn<QString>("subtitle");
    QTest::addColumn<QString>("rowSuffix");
    QTest::newRow("timed") << false << false << 0 << u"حفص عن عاصم · آية بآية"_qs << u" · يدعم التحديد آية بآية"_qs;
    QTest::newRow("new and incomplete") << true << true << 1
                                        << u"جديد · غير مكتمل (60 من 114) · حفص عن عاصم · سورة فقط"_qs
                                        << u" · تشغيل السورة فقط"_qs;
    // The voice is surah-only, as in kind 1, and gets a word timing slug on top; the slug alone
    // decides the wording here.
    QTest::newRow("word timings win over the audio type")
        << false << false << 2 << u"حفص عن عاصم · كلمة بكلمة"_qs << u" · يتبع التلاوة كلمة بكلمة"_qs;
}

void TestListeningSetupRules::reciterPickerSubtitles()
{
    QFETCH(bool, isNew);
    QFETCH(bool, incomplete);
    QFETCH(int, kind);
    QFETCH(QString, subtitle);
    QFETCH(QString, rowSuffix);
    Recitation voice = kind == 0 ? timedVoice(u"a"_qs) : untimedVoice(u"a"_qs);
    if (kind == 2)
        voice.wordTimingSlug = u"slug"_qs;
    if (incomplete) {
        // Sixty surahs give the "60 من 114" of the expected subtitle. The other rows leave the
        // list as the helper made it.
        for (int surah = 1; surah <= 60; ++surah)
            voice.availableSurahs << surah;
    }
    QCOMPARE(reciterPickerSubtitle(voice, isNew), subtitle);
    QCOMPARE(reciterRowSuffix(voice), rowSuffix);
    if (incomplete) {
        // The same voice is asked again after the switch, which shows that the counts are
        // formatted on each call.
        setNumeralsUseEastern(true);
        QVERIFY(reciterPickerSubtitle(voice, isNew).contains(u"(٦٠ من ١١٤)"_qs));
    }
}

// The gap buttons walk 0..9 s and then the unit-long gap; each end's button is inactive, and
// from a gap off the list only the longer one works, to 1 s.
void TestListeningSetupRules::gapButtonsStepThroughTheList_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("direction");
    // An inactive button needs a marker of its own, because -1 is a real result, the code of the
    // unit-long gap.
    QTest::addColumn<int>("next"); // -100: inactive
    QTest::newRow("0 s shorter") << 0 << -1 << -100;
    QTest::newRow("0 s longer") << 0 << 1 << 1;
    QTest::newRow("5 s shorter") << 5 << -1 << 4;
    QTest::newRow("9 s longer") << 9 << 1 << -1;
    QTest::newRow("unit-long shorter") << -1 << -1 << 9;
    QTest::newRow("unit-long longer") << -1 << 1 << -100;
    QTest::newRow("15 s longer") << 15 << 1 << 1;
    QTest::newRow("15 s shorter") << 15 << -1 << -100;
}

void TestListeningSetupRules::gapButtonsStepThroughTheList()
{
    QFETCH(int, code);
    QFETCH(int, direction);
    QFETCH(int, next);
    // An empty optional means there is no step that way; it becomes the -100 of the table.
    const std::optional<int> stepped = stepRepeatGapCode(code, direction);
    QCOMPARE(stepped.value_or(-100), next);
}

// Counts and factors follow the numerals setting, speeds stay Western; whole values lose
// their decimal part.
void TestListeningSetupRules::choiceLabels_data()
{
    QTest::addColumn<bool>("eastern");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("endless");
    QTest::addColumn<QString>("factor");
    QTest::addColumn<QString>("wholeFactor");
    QTest::addColumn<QString>("speed");
    QTest::addColumn<QString>("wholeSpeed");
    QTest::newRow("western") << false << "10×" << "∞" << "1.5×" << "2×" << "1.25x" << "1x";
    // The expected 1.5 goes through formatNumerals, so the row holds the label to that function's
    // decimal sign and not to one spelled out here. The speeds equal those of the Western row.
    QTest::newRow("eastern") << true << "١٠×" << "∞" << formatNumerals(QStringLiteral("1.5×"), true) << "٢×"
                             << "1.25x" << "1x";
}

void TestListeningSetupRules::choiceLabels()
{
    QFETCH(bool, eastern);
    setNumeralsUseEastern(eastern);
    // QTEST compares with the named column of the current row, so no fetch is needed.
    QTEST(repeatCountLabel(10), "count");
    QTEST(repeatCountLabel(-1), "endless");
    QTEST(talqeenFactorLabel(1.5), "factor");
    QTEST(talqeenFactorLabel(2.0), "wholeFactor");
    QTEST(speedLabel(1.25), "speed");
    QTEST(speedLabel(1.0), "wholeSpeed");
}

// No application object is created, so a test added here must not depend on an event loop.
QTEST_APPLESS_MAIN(TestListeningSetupRules)
#include "tst_listening_setup_rules.moc"
