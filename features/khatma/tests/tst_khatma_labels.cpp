// The plans' Arabic phrases, the preview card's texts and the special plans' descriptions
// (these over small mushafs and, for the companions' division, the sample edition).
#include "core/numerals/numerals.h"
#include "features/khatma/khatma_labels.h"
#include "features/khatma/khatma_plan_preview.h"
#include "features/khatma/tests/khatma_screen_fixtures.h"

#include <QtTest/QtTest>

using namespace sq;
using namespace Qt::Literals::StringLiterals;

// Each test compares whole phrases for fixed numbers, dates and plans, so a change in wording,
// digits or noun form shows up as a failed row.
class TestKhatmaLabels : public QObject
{
    Q_OBJECT

private slots:
    // The digit style is shared by the whole process and one test below switches it to Eastern
    // digits without switching back, so it is reset before every test.
    void init() { setNumeralsUseEastern(false); }
    void cleanupTestCase() { setNumeralsUseEastern(false); }

    void countedNouns_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("text");
        // In Arabic, one and two have forms of their own without a digit, 3 to 10 take the plural,
        // and 11 to 99 the singular with tanween.
        QTest::newRow("1 day") << "days" << 1 << u"يوم واحد"_s;
        QTest::newRow("2 days") << "days" << 2 << u"يومان"_s;
        QTest::newRow("7 days") << "days" << 7 << u"7 أيام"_s;
        QTest::newRow("11 days") << "days" << 11 << u"11 يومًا"_s;
        // From 100 on, the last two digits choose the form: 100 takes the plain singular, 103 the
        // plural like 3, and 112 the same form as 12.
        QTest::newRow("100 days") << "days" << 100 << u"100 يوم"_s;
        QTest::newRow("103 days") << "days" << 103 << u"103 أيام"_s;
        QTest::newRow("112 days") << "days" << 112 << u"112 يومًا"_s;
        // The last two digits are 01, and the noun is the plain singular after the number, not the
        // phrase used for a single ward.
        QTest::newRow("1001 wards") << "wards" << 1001 << u"1001 ورد"_s;
        QTest::newRow("2 wards") << "wards" << 2 << u"وردان"_s;
        QTest::newRow("12 pages") << "page" << 12 << u"12 صفحة"_s;
        QTest::newRow("5 ayahs") << "ayah" << 5 << u"5 آيات"_s;
        QTest::newRow("juz 1") << "juz" << 1 << u"جزء"_s;
        QTest::newRow("juz 2") << "juz" << 2 << u"جزءان"_s;
        QTest::newRow("15 thumuns") << "thumn" << 15 << u"15 ثمنًا"_s;
        QTest::newRow("3 hizbs") << "hizb" << 3 << u"3 أحزاب"_s;
        // This unit has one fixed phrase, so the amount is ignored.
        QTest::newRow("half thumn whatever n") << "half_thumn" << 5 << u"نصف ثمن"_s;
        QTest::newRow("days as a unit") << "days" << 30 << u"30 يومًا"_s;
    }

    void countedNouns()
    {
        QFETCH(QString, kind);
        QFETCH(int, n);
        QFETCH(QString, text);
        // Wards are no plan unit and have their own function. Any other kind must be a valid unit
        // key, because the lookup's result is used without a check.
        if (kind == u"wards")
            QCOMPARE(khatmaWardsLabel(n), text);
        else
            QCOMPARE(khatmaAmountLabel(*khatmaUnitFromKey(kind), n), text);
        // Days are worded by two functions, and both must give the same text.
        if (kind == u"days")
            QCOMPARE(khatmaDaysLabel(n), text);
    }

    void numbersFollowTheUsersDigits()
    {
        setNumeralsUseEastern(true);
        QCOMPARE(khatmaDaysLabel(7), u"٧ أيام"_s);
        QCOMPARE(khatmaAutoTitle(6), u"الختمة ٦"_s);
        // Day and month are padded to two digits, so 5 March gives 05-03 in the user's digits.
        QCOMPARE(khatmaShortDate(QDate(2024, 3, 5)), u"٠٥-٠٣-٢٠٢٤"_s);
    }

    void planPhrases_data()
    {
        QTest::addColumn<QVariantMap>("row");
        QTest::addColumn<QString>("text");
        // Each row holds just the columns that differ. They replace those of the standard plan row
        // that khatmaPlanRow builds.
        QTest::newRow("2 juz a day") << QVariantMap{{u"unit"_s, u"juz"_s}, {u"amount"_s, 2}} << u"جزءان يوميًا"_s;
        // Seven days has its own wording, while 14 days with the same snap uses another.
        QTest::newRow("companions in 7") << QVariantMap{{u"unit"_s, u"days"_s}, {u"amount"_s, 7}, {u"snap"_s, u"sahaba"_s}}
                                         << u"ختمة الصحابة في 7 أيام"_s;
        QTest::newRow("companions in 14") << QVariantMap{{u"unit"_s, u"days"_s}, {u"amount"_s, 14}, {u"snap"_s, u"sahaba"_s}}
                                          << u"تحزيب الصحابة في 14 يومًا"_s;
        QTest::newRow("surahs in 10") << QVariantMap{{u"unit"_s, u"days"_s}, {u"amount"_s, 10}, {u"snap"_s, u"surah"_s}}
                                      << u"سور كاملة في 10 أيام"_s;
        // A hizb snap adds nothing to the phrase, unlike the companions' and surah snaps.
        QTest::newRow("in 30 days") << QVariantMap{{u"unit"_s, u"days"_s}, {u"amount"_s, 30}, {u"snap"_s, u"hizb"_s}}
                                    << u"في 30 يومًا"_s;
        // A plan of the first schema has no unit, so its phrase comes from the plan type.
        QTest::newRow("first schema") << QVariantMap{{u"schema"_s, 1}, {u"unit"_s, QVariant()}, {u"plan_type"_s, u"hizb_per_day"_s}}
                                      << u"حزب يوميًا"_s;
        // With neither the unit nor the type known, the phrase falls back to the word for a custom
        // plan.
        QTest::newRow("unknown unit, unknown type") << QVariantMap{{u"unit"_s, u"bushel"_s}, {u"plan_type"_s, u"odd"_s}}
                                                    << u"مخصص"_s;
    }

    void planPhrases()
    {
        QFETCH(QVariantMap, row);
        QFETCH(QString, text);
        QCOMPARE(khatmaPlanLabel(testing::khatmaPlanRow(10, 0, u"2024-03-01"_s, row)), text);
    }

    void pacePhrases_data()
    {
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("done");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("behind");
        QTest::newRow("day 1, nothing done") << 1 << 0 << QString() << false;
        // Behind counts the days before today: on day 3 two wards were due, so none done is two
        // behind.
        QTest::newRow("day 3, nothing done") << 3 << 0 << u"متأخر بوردين"_s << true;
        QTest::newRow("day 2, nothing done") << 2 << 0 << u"متأخر بورد"_s << true;
        // Ahead counts today too: two done on day 1 is one ahead.
        QTest::newRow("day 1, two done") << 1 << 2 << u"متقدم بورد"_s << false;
        // The two wards due before today are done and today's is still open, which is neither
        // behind nor ahead.
        QTest::newRow("day 3, two done") << 3 << 2 << QString() << false;
        QTest::newRow("day 9, nothing done") << 9 << 0 << u"متأخر ب8 أوراد"_s << true;
        // The wards due stop at the plan's 10, so day 40 with 4 done is 6 behind, not 35.
        QTest::newRow("long past the end") << 40 << 4 << u"متأخر ب6 أوراد"_s << true;
    }

    void pacePhrases()
    {
        QFETCH(int, day);
        QFETCH(int, done);
        QFETCH(QString, text);
        QFETCH(bool, behind);
        const QDate today(2024, 3, 10);
        // Day 1 starts today and day 3 two days earlier, on 8 March.
        const KhatmaModel plan = testing::khatmaPlanRow(10, done, khatmaDateText(today.addDays(1 - day)));
        QCOMPARE(khatmaPaceLabel(plan, today).value_or(QString()), text);
        QCOMPARE(khatmaIsBehind(plan, today), behind);
    }

    void titlesAndDates()
    {
        QCOMPARE(khatmaAutoTitle(1), u"الختمة الأولى"_s);
        QCOMPARE(khatmaAutoTitle(2), u"الختمة الثانية"_s);
        // The fifth title is still written as a word, and the sixth turns to digits.
        QCOMPARE(khatmaAutoTitle(5), u"الختمة الخامسة"_s);
        QCOMPARE(khatmaAutoTitle(6), u"الختمة 6"_s);
        QCOMPARE(khatmaArabicDate(QDate(2024, 3, 15)), u"الجمعة 15-03-2024"_s);
        QCOMPARE(khatmaArabicDate(QDate(2024, 3, 17)), u"الأحد 17-03-2024"_s);
        QCOMPARE(khatmaArabicDate(QDate(2024, 3, 16)), u"السبت 16-03-2024"_s);
        // Parsing accepts a month and day without leading zeros. Text in another form gives no
        // date.
        QCOMPARE(khatmaParseDate(u"2024-3-5"_s), std::optional(QDate(2024, 3, 5)));
        QVERIFY(!khatmaParseDate(u"5 March"_s));
        QCOMPARE(khatmaGreen().rgba(), 0xFF4CAF82u);
    }

    void specialDescriptions()
    {
        // 300 ayahs give the whole of surah 2, then ayahs 1 to 14 of surah 3. The lookup below
        // uses its result without a check, so ayahs must stay within these.
        const auto mushaf = testing::khatmaSmallMushaf(300);
        const auto at = [&](int surah, int ayah) { return *mushaf->index().indexOf({surah, ayah}); };
        QCOMPARE(khatmaSpecialDescription(*mushaf, {at(2, 1), at(3, 1)}, KhatmaSnap::Surah), u"سور كاملة كل يوم."_s);
        // Surah 2 begun inside twice: read over three days.
        QCOMPARE(khatmaSpecialDescription(*mushaf, {at(2, 1), at(2, 100), at(2, 200), at(3, 1)}, KhatmaSnap::Surah),
                 u"سور كاملة كل يوم، إلا سورة البقرة في 3 أيام."_s);
        // Each surah has two ward starts, one at its opening and one inside it, so each is named
        // as taking two days.
        QCOMPARE(khatmaSpecialDescription(*mushaf, {at(2, 1), at(2, 100), at(3, 1), at(3, 5)}, KhatmaSnap::Surah),
                 u"سور كاملة كل يوم، إلا سورة البقرة في يومين، وسورة آل عمران في يومين."_s);
        // The companions' sentences need their seven surahs, which this mushaf lacks.
        QCOMPARE(khatmaSpecialDescription(*mushaf, {at(2, 1), at(3, 1)}, KhatmaSnap::Sahaba), u"سور كاملة كل يوم."_s);
    }

    void companionsDescriptions_data()
    {
        QTest::addColumn<int>("k");
        QTest::addColumn<QString>("text");
        QTest::newRow("7 days") << 1
                                << u"كما كان الصحابة يحزّبون القرآن: الفاتحة والبقرة وآل عمران والنساء، ثم خمس سور، ثم سبع، ثم تسع، ثم إحدى عشرة، ثم ثلاث عشرة، ثم المفصّل من ق إلى الناس."_s;
        QTest::newRow("14 days") << 2 << u"في كل يومين ما كان الصحابة يقرؤونه في يوم، سورًا كاملة."_s;
        QTest::newRow("21 days") << 3 << u"في كل ثلاثة أيام ما كان الصحابة يقرؤونه في يوم، سورًا كاملة."_s;
        // Four days to each of the companions' days has no sentence of its own, so the general one
        // for whole surahs is used.
        QTest::newRow("28 days falls through") << 4 << u"سور كاملة كل يوم."_s;
    }

    void companionsDescriptions()
    {
        QFETCH(int, k);
        QFETCH(QString, text);
        // A mushaf of the first ayah of every surah: every ward start is an ayah 1.
        QList<KhatmaAyah> ayahs;
        QList<int> weights, pages;
        // With one ayah to a surah, the position is the surah number less 1.
        for (int s = 1; s <= 114; ++s) {
            ayahs.append({s, 1});
            weights.append(10);
            pages.append(s);
        }
        const KhatmaMushaf mushaf(KhatmaAyahIndex(ayahs, weights, pages, {}), pages, {});
        // The companions' seven starts, then more surah starts to make 7k wards.
        QList<int> starts{0, 4, 9, 16, 25, 36, 49};
        // For k = 1 nothing is added. For k = 2 positions 50 to 56 bring the count to 14, and k =
        // 4 goes up to 70, within the 114 surahs.
        for (int s = 50; starts.size() < 7 * k; ++s)
            if (!starts.contains(s))
                starts.append(s);
        std::sort(starts.begin(), starts.end());
        QCOMPARE(khatmaSpecialDescription(mushaf, starts, KhatmaSnap::Sahaba), text);
    }

    void previewSizes_data()
    {
        QTest::addColumn<int>("ayahs");
        QTest::addColumn<int>("perPage");
        QTest::addColumn<int>("wards");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("more");
        // 602 pages over 30 wards is just over 20 pages each.
        QTest::newRow("602 pages in 30") << 602 << 1 << 30 << u"30 وردًا · الورد نحو 20 صفحة"_s << 3 << true;
        QTest::newRow("602 pages in 301") << 602 << 1 << 301 << u"301 ورد · الورد نحو صفحتين"_s << 3 << true;
        // The whole scope is on one page, so the ward's size is told in ayahs instead.
        QTest::newRow("10 ayahs on a page in 10") << 10 << 10 << 10 << u"10 أوراد · الورد نحو آية واحدة"_s << 3 << true;
        // At most three ward lines are shown, so three wards leave nothing more to mention, while
        // four set the flag.
        QTest::newRow("9 ayahs on a page in 3") << 9 << 10 << 3 << u"3 أوراد · الورد نحو 3 آيات"_s << 3 << false;
        QTest::newRow("two wards") << 10 << 10 << 2 << u"وردان · الورد نحو 5 آيات"_s << 2 << false;
        QTest::newRow("four wards") << 12 << 10 << 4 << u"4 أوراد · الورد نحو 3 آيات"_s << 3 << true;
    }

    void previewSizes()
    {
        QFETCH(int, ayahs);
        QFETCH(int, perPage);
        QFETCH(int, wards);
        QFETCH(QString, heading);
        QFETCH(int, lines);
        QFETCH(bool, more);
        const auto mushaf = testing::khatmaSmallMushaf(ayahs, perPage);
        KhatmaFormPlan plan{0, ayahs - 1, {}, KhatmaSnap::None};
        // Cuts the scope into nearly equal wards by rounding down: 602 ayahs in 30 start at 0, 20,
        // 40 and so on, up to 581.
        for (int i = 0; i < wards; ++i)
            plan.starts.append(int(qint64(i) * ayahs / wards));
        const KhatmaPlanPreview preview = KhatmaPlanPreview::of(*mushaf, plan, QDate(2024, 3, 10));
        QVERIFY(!preview.tooLong);
        QCOMPARE(preview.heading, heading);
        QCOMPARE(preview.wardLines.size(), lines);
        QCOMPARE(preview.more, more);
    }

    void previewLinesAndFinish()
    {
        const auto mushaf = testing::khatmaSmallMushaf(602);
        // The scope's two ends are positions and both are included: 0 to 9 is ten ayahs.
        const KhatmaFormPlan one{0, 9, {0}, KhatmaSnap::None};
        const KhatmaPlanPreview single = KhatmaPlanPreview::of(*mushaf, one, QDate(2024, 3, 15));
        // A single ward is finished on the day it starts.
        QCOMPARE(single.finishText, u"تختم بإذن الله يوم الجمعة 15-03-2024"_s);
        QCOMPARE(single.wardLines, QStringList{u"الورد 1: البقرة 1 إلى 10 · ص 1 إلى 10"_s});
        const KhatmaFormPlan three{0, 29, {0, 10, 20}, KhatmaSnap::None};
        const KhatmaPlanPreview later = KhatmaPlanPreview::of(*mushaf, three, QDate(2024, 3, 15));
        // Three wards from Friday the 15th take the 15th, 16th and 17th, so the plan ends on
        // Sunday.
        QCOMPARE(later.finishText, u"تختم بإذن الله يوم الأحد 17-03-2024"_s);
        // The last ward has no following start to end it, so it runs to the scope's end: positions
        // 20 to 29, ayahs 21 to 30.
        QCOMPARE(later.wardLines.at(2), u"الورد 3: البقرة 21 إلى 30 · ص 21 إلى 30"_s);
    }

    void aPlanPastAThousandWardsIsTooLong()
    {
        const auto mushaf = testing::khatmaSmallMushaf(1001, 2);
        KhatmaFormPlan plan{0, 1000, {}, KhatmaSnap::None};
        // Counting to 1000 inclusive gives 1001 starts, one over the limit.
        for (int i = 0; i <= 1000; ++i)
            plan.starts.append(i);
        QVERIFY(!plan.valid());
        const KhatmaPlanPreview preview = KhatmaPlanPreview::of(*mushaf, plan, QDate(2024, 3, 10));
        QVERIFY(preview.tooLong);
        QCOMPARE(preview.tooLongText, u"الخطة طويلة جدًا (1001 ورد). زد مقدار الورد، أو قلّل الأيام."_s);
        // A plan that is too long gets the advice text alone, without heading or ward lines.
        QVERIFY(preview.heading.isEmpty() && preview.wardLines.isEmpty());
        // Dropping the last start leaves 1000 wards over the same scope, the last one now holding
        // two ayahs. That is the most a plan may have.
        plan.starts.removeLast();
        QVERIFY(plan.valid());
        QVERIFY(!KhatmaPlanPreview::of(*mushaf, plan, QDate(2024, 3, 10)).tooLong);
    }

    void scopeFacts()
    {
        const auto mushaf = testing::khatmaSmallMushaf(20, 10);
        // At ten ayahs a page, 20 ayahs fill two pages. Below, equal ends still count one ayah on
        // one page.
        QCOMPARE(khatmaScopeFacts(*mushaf, 0, 19), u"20 آية · صفحتان"_s);
        QCOMPARE(khatmaScopeFacts(*mushaf, 0, 0), u"آية واحدة · صفحة واحدة"_s);
    }
};

QTEST_GUILESS_MAIN(TestKhatmaLabels)
#include "tst_khatma_labels.moc"
