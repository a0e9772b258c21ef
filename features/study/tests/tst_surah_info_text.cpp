/*
 * Checks how a surah's study text is prepared for display: a record is cut into titled sections, a
 * section's text into blocks, a text into plain, quoted and cited runs, and digit strings into
 * integers. Most cases are tables, where a _data method fills the rows and the method of the same
 * name compares one row with the function's result. The numeral setting is shared by the whole
 * process, so runs() sets it for its row before it calls the function, and cleanup() puts it back.
 */
#include "core/numerals/numerals.h"
#include "features/study/surah_info/surah_info_text.h"

#include <QtTest/QtTest>

using namespace sq;
using namespace Qt::Literals::StringLiterals;

// A QTest column holds its values by metatype, so both list types are declared for the "expected"
// columns below.
Q_DECLARE_METATYPE(QList<sq::SurahInfoBlock>)
Q_DECLARE_METATYPE(QList<sq::SurahInfoRun>)

namespace {

using K = SurahInfoBlockKind;
using R = SurahInfoRunKind;

SurahInfoBlock paragraph(const QString& text)
{
    return {K::Paragraph, text, {}, {}, {}};
}
SurahInfoBlock point(const QString& text)
{
    return {K::Point, text, {}, {}, {}};
}
SurahInfoBlock reference(const QString& text)
{
    return {K::Reference, text, {}, {}, {}};
}
// The label and the range are optional apart from each other: an item known only by its range has
// std::nullopt as label, and a numbered line without a range leaves from and to unset.
SurahInfoBlock item(const QString& text, std::optional<QString> label, std::optional<int> from = {},
                    std::optional<int> to = {})
{
    return {K::Item, text, std::move(label), from, to};
}

// A line of `length` UTF-16 units that ends with the range "(5-9)" and has no number.
QString rangedLine(qsizetype length)
{
    // The tail is six units long, its leading space included, so a length of 139 gives 133 letters
    // and 140 gives 134. A length under 6 can't be met.
    const QString tail = u" (5-9)"_s;
    return QString(length - tail.size(), u'ب') + tail;
}

} // namespace

class TestSurahInfoText : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test and each data row, so a row that fails halfway through runs() can't
    // leave Eastern digits on for the next.
    void cleanup() { setNumeralsUseEastern(false); }

    void sections()
    {
        SurahInfo info;
        info.introduction = u"  نبذة  "_s;
        info.names = u" \u00A0\n\t"_s; // only white space, U+00A0 included
        info.topics = u"موضوعات"_s;
        info.prophetGuidance = u"هدي"_s;
        const QList<SurahInfoSection> sections = surahInfoSections(info);
        // Four fields were set but three sections come out: names holds only white space and
        // counts as empty. The introduction also loses the spaces around it.
        QCOMPARE(sections.size(), 3);
        QCOMPARE(sections[0], (SurahInfoSection{u"نبذة عن السورة"_s, u"نبذة"_s, 0xF5DA, false, u"نبذة"_s}));
        QCOMPARE(sections[1], (SurahInfoSection{u"موضوعاتها"_s, u"موضوعاتها"_s, 0xF0CA, false, u"موضوعات"_s}));
        QCOMPARE(sections[2], (SurahInfoSection{u"من هدي النبي ﷺ فيها"_s, u"هدي النبي ﷺ"_s, 0xF0EB, true, u"هدي"_s}));
        QVERIFY(surahInfoSections(SurahInfo{}).isEmpty());

        info.names = u"أسماء"_s;
        info.purposes = u"مقاصد"_s;
        info.virtues = u"فضل"_s;
        // Six fields are filled by now. The titles show that the sections have a fixed order,
        // which doesn't follow the order in which the fields were assigned.
        QStringList titles;
        for (const SurahInfoSection& s : surahInfoSections(info))
            titles << s.title;
        QCOMPARE(titles, (QStringList{u"نبذة عن السورة"_s, u"أسماؤها"_s, u"مقاصدها"_s, u"موضوعاتها"_s, u"فضلها"_s,
                                      u"من هدي النبي ﷺ فيها"_s}));
    }

    void blocks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<SurahInfoBlock>>("expected");

        QTest::newRow("blank lines only") << u"\n  \n\t\u00A0\n"_s << QList<SurahInfoBlock>{};
        QTest::newRow("starred heading loses star and colon")
            << u"*  موضوعاتها الكبرى :  "_s << QList<SurahInfoBlock>{point(u"موضوعاتها الكبرى"_s)};
        // With nothing after the star there is no heading to take, so the line keeps its star and
        // becomes a paragraph.
        QTest::newRow("a lone star is prose") << u"*"_s << QList<SurahInfoBlock>{paragraph(u"*"_s)};
        QTest::newRow("see also")
            << u"ينظر: سورة البقرة"_s << QList<SurahInfoBlock>{reference(u"ينظر: سورة البقرة"_s)};
        // Neither the vowel sign nor the space before the colon hides the opening word, and the
        // text is kept as it was typed.
        QTest::newRow("see also, vowelled")
            << u"يُنظر : التفسير"_s << QList<SurahInfoBlock>{reference(u"يُنظر : التفسير"_s)};
        // One line gives three values: the label in ASCII digits, the range as 5 and 12, and the
        // text without its number, its range or the full stop after the range.
        QTest::newRow("Arabic-Indic number and range")
            << u"٣- ذكر القصة (٥-١٢)."_s << QList<SurahInfoBlock>{item(u"ذكر القصة"_s, u"3"_s, 5, 12)};
        QTest::newRow("leading zero dropped") << u"٠٣) بيان"_s << QList<SurahInfoBlock>{item(u"بيان"_s, u"3"_s)};
        QTest::newRow("ordinal with tanween")
            << u"ثانيًا: الوعد"_s << QList<SurahInfoBlock>{item(u"الوعد"_s, u"ثانيًا"_s)};
        // The label keeps the spelling of the line, so the two ways of writing the tanween aren't
        // made alike.
        QTest::newRow("ordinal other spelling")
            << u"عاشراً : الختام"_s << QList<SurahInfoBlock>{item(u"الختام"_s, u"عاشراً"_s)};
        QTest::newRow("ordinal without tanween is prose")
            << u"ثانيا: الوعد"_s << QList<SurahInfoBlock>{paragraph(u"ثانيا: الوعد"_s)};
        // A line with a range but no number is an item only while it is shorter than 140 units.
        // Here 139 less the six of the tail leaves 133 letters as the text.
        QTest::newRow("139 units with a range: unlabelled item")
            << rangedLine(139) << QList<SurahInfoBlock>{item(QString(133, u'ب'), std::nullopt, 5, 9)};
        // One unit more and the line is prose, so its range stays in the text and isn't read into
        // from and to.
        QTest::newRow("140 units with a range: prose keeps it")
            << rangedLine(140) << QList<SurahInfoBlock>{paragraph(rangedLine(140))};
        QTest::newRow("question ends a paragraph")
            << u"أليس كذلك؟\nبلى"_s << QList<SurahInfoBlock>{paragraph(u"أليس كذلك؟"_s), paragraph(u"بلى"_s)};
        // The indent and the carriage return go, and one space joins the two lines.
        QTest::newRow("wrapped prose joins")
            << u"سطر أول\n  سطر ثان\r\n"_s << QList<SurahInfoBlock>{paragraph(u"سطر أول سطر ثان"_s)};
        // Together with the "10." row below, this sets the limit: two digits make a label, three
        // don't.
        QTest::newRow("three-digit number is prose")
            << u"123- نص"_s << QList<SurahInfoBlock>{paragraph(u"123- نص"_s)};
        QTest::newRow("continuation joins an unranged item")
            << u"1. بداية\nتتمة"_s << QList<SurahInfoBlock>{item(u"بداية تتمة"_s, u"1"_s)};
        // The full stop closes the item and stays in its text, unlike the one after a range in the
        // row "Arabic-Indic number and range".
        QTest::newRow("item ending a sentence takes no continuation")
            << u"1. بداية.\nسطر"_s << QList<SurahInfoBlock>{item(u"بداية."_s, u"1"_s), paragraph(u"سطر"_s)};
        // A range at the end closes the item just as a full stop does, so the next line starts a
        // paragraph.
        QTest::newRow("ranged item takes no continuation")
            << u"2) قصة (1-3)\nسطر"_s << QList<SurahInfoBlock>{item(u"قصة"_s, u"2"_s, 1, 3), paragraph(u"سطر"_s)};
        QTest::newRow("a run of numbered lines")
            << u"1. أ\n2. ب\n10. ج"_s
            << QList<SurahInfoBlock>{item(u"أ"_s, u"1"_s), item(u"ب"_s, u"2"_s), item(u"ج"_s, u"10"_s)};
        QTest::newRow("no-break space is white space")
            << u"*\u00A0عنوان\u00A0:"_s << QList<SurahInfoBlock>{point(u"عنوان"_s)};
        QTest::newRow("a point never takes prose")
            << u"* عنوان\nنص"_s << QList<SurahInfoBlock>{point(u"عنوان"_s), paragraph(u"نص"_s)};
    }
    void blocks()
    {
        QFETCH(QString, text);
        QFETCH(QList<SurahInfoBlock>, expected);
        QCOMPARE(readSurahInfoText(text), expected);
    }

    void integers_data()
    {
        QTest::addColumn<QString>("digits");
        QTest::addColumn<int>("value");
        // The leading zero has no effect on the base: the value is 7, read as a decimal number.
        QTest::newRow("Arabic-Indic zero seven") << u"٠٧"_s << 7;
        QTest::newRow("ASCII twelve") << u"12"_s << 12;
        QTest::newRow("Arabic-Indic 110") << u"١١٠"_s << 110;
    }
    void integers()
    {
        QFETCH(QString, digits);
        QFETCH(int, value);
        QCOMPARE(surahInfoInt(digits), value);
    }

    void runs_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("eastern");
        QTest::addColumn<QList<SurahInfoRun>>("expected");

        // The spaces beside the quotation stay in the plain runs, so the runs put together give
        // the whole text again with only its brackets changed.
        QTest::newRow("braces become ornate brackets")
            << u"قال: {الحمد لله} ثم"_s << false
            << QList<SurahInfoRun>{{R::Plain, u"قال: "_s}, {R::Quotation, u"﴿الحمد لله﴾"_s}, {R::Plain, u" ثم"_s}};
        // The opening and closing signs needn't be of the same kind. The line break inside the
        // quotation is kept, and both ends come out ornate.
        QTest::newRow("mixed brackets, across a line")
            << u"﴿أ\nب}"_s << false << QList<SurahInfoRun>{{R::Quotation, u"﴿أ\nب﴾"_s}};
        // The citation starts at the verb, not at the word before it, and takes in the number and
        // the full stop that follows.
        QTest::newRow("narration verb form")
            << u"وفيه حديث رواه البخاري (4993)."_s << false
            << QList<SurahInfoRun>{{R::Plain, u"وفيه حديث "_s}, {R::Citation, u"رواه البخاري (4993)."_s}};
        QTest::newRow("quoted title form")
            << u"انظر \"كتاب العلم\" لفلان (٢/ ٣٤) هنا"_s << true
            << QList<SurahInfoRun>{{R::Plain, u"انظر "_s}, {R::Citation, u"\"كتاب العلم\" لفلان (٢/ ٣٤)"_s},
                                   {R::Plain, u" هنا"_s}};
        // With Eastern digits on, the 5 outside the brackets becomes ٥ while the 12 inside stays,
        // because quoted text isn't reformatted.
        QTest::newRow("digits of a quotation kept, the rest formatted")
            << u"الآية 5: {سورة 12}"_s << true
            << QList<SurahInfoRun>{{R::Plain, u"الآية ٥: "_s}, {R::Quotation, u"﴿سورة 12﴾"_s}};
        QTest::newRow("an open bracket without its close is plain")
            << u"{بلا إغلاق"_s << false << QList<SurahInfoRun>{{R::Plain, u"{بلا إغلاق"_s}};
        QTest::newRow("empty") << QString() << false << QList<SurahInfoRun>{};
    }
    void runs()
    {
        QFETCH(QString, text);
        QFETCH(bool, eastern);
        QFETCH(QList<SurahInfoRun>, expected);
        // Has to come before the call, since the runs are returned with their digits already
        // formatted.
        setNumeralsUseEastern(eastern);
        QCOMPARE(surahInfoRuns(text), expected);
    }
};

QTEST_GUILESS_MAIN(TestSurahInfoText)
#include "tst_surah_info_text.moc"
