// The study tools' names and catalogue: the order the search and the hub rely on, every id
// found, names stored and read back.
#include "core/study_marks/study_tools.h"

#include <QtTest/QtTest>

using namespace sq;
using namespace Qt::StringLiterals;

// Needs no fixture: each test only reads the tables and lookups of the catalogue, so the tests do
// not depend on their order.
class TestStudyTools : public QObject
{
    Q_OBJECT

private slots:
    void catalogueOrder_data();
    void catalogueOrder();
    void everyIdIsFoundOnceByItsName();
    void unknownNames();
    void groups_data();
    void groups();
    void everyToolIsInExactlyOneGroup();
    void onlyThreeToolsShowTheirFontIcon();
    void theEncyclopediaSubtitleEndsWithItsPublisher();
};

void TestStudyTools::catalogueOrder_data()
{
    // Positions count from 0 while the row names count from one: "third" is position 2. The rows
    // are samples from the 20 entries, including both ends.
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("codePoint");
    QTest::addColumn<bool>("regular");
    QTest::addColumn<QString>("glyph");

    QTest::newRow("first") << 0 << u"tafsir"_s << u"التفسير"_s << 0xF518 << false << u"tafsir"_s;
    // the catalogue puts waqafat before translation, unlike the ids' order
    QTest::newRow("third") << 2 << u"waqafat"_s << u"وقفات"_s << 0xF0EB << true << u"ayahMeaning"_s;
    QTest::newRow("fourth") << 3 << u"translation"_s << u"الترجمة"_s << 0xF57D << false << u"ayahTranslation"_s;
    // An empty glyph name stands for a tool that has no glyph.
    QTest::newRow("no glyph") << 6 << u"balagha"_s << u"البلاغة"_s << 0xF56B << false << QString();
    QTest::newRow("the encyclopedia") << 9 << u"mawsuah"_s << u"التفسير الموضوعي"_s << 0xF558 << false << u"books"_s;
    QTest::newRow("exam") << 13 << u"exam"_s << u"الاختبار"_s << 0xF46C << false << u"hifz"_s;
    QTest::newRow("a regular glyph") << 17 << u"qa"_s << u"القرآن سؤال وجواب"_s << 0xF059 << true << u"fatwa"_s;
    QTest::newRow("last") << 19 << u"translations"_s << u"الترجمات"_s << 0xF1AB << false << u"ayahTranslation"_s;
}

void TestStudyTools::catalogueOrder()
{
    QFETCH(int, position);
    QFETCH(QString, id);
    QFETCH(QString, name);
    QFETCH(int, codePoint);
    QFETCH(bool, regular);
    QFETCH(QString, glyph);
    // Checked before the index is used; a failure leaves the function, so the largest position,
    // 19, stays in range.
    QCOMPARE(studyToolCatalogue().size(), 20);
    const StudyTool& tool = studyToolCatalogue()[position];
    QCOMPARE(studyToolIdName(tool.id), id);
    QCOMPARE(tool.name, name);
    QCOMPARE(tool.icon, (StudyToolIcon{codePoint, regular}));
    // The glyph is optional, so it is turned into a name only when present and into an empty text
    // otherwise, to match the column.
    QCOMPARE(tool.glyph ? islamiconName(*tool.glyph) : QString(), glyph);
    QVERIFY(!tool.subtitle.isEmpty() && !tool.subtitle.contains(u'\n'));
    // The top eight bits, where Qt's QRgb layout keeps alpha, must all be set: 0xFF112233 shifted
    // by 24 gives 0xFF.
    QCOMPARE(tool.color >> 24, 0xFFu);
}

void TestStudyTools::everyIdIsFoundOnceByItsName()
{
    QCOMPARE(studyToolIds().size(), 20);
    // A set drops repeats, so 20 members from a catalogue of 20 entries mean that no tool is
    // listed twice.
    QSet<StudyToolId> inCatalogue;
    for (const StudyTool& tool : studyToolCatalogue())
        inCatalogue.insert(tool.id);
    QCOMPARE(inCatalogue.size(), 20);
    for (const StudyToolId id : studyToolIds()) {
        // Also shows that the names are distinct: if two ids shared one, the lookup would return
        // the wrong id for one of them.
        QCOMPARE(studyToolIdByName(studyToolIdName(id)), std::optional(id));
        QCOMPARE(studyToolById(id)->id, id);
    }
    // In the order of the ids translation is at index 2, while the catalogue has it at 3, so an
    // index into one list must not be used for the other.
    QCOMPARE(studyToolIds()[2], StudyToolId::translation);
    QCOMPARE(studyToolOf(u"exam")->name, u"الاختبار"_s);
}

void TestStudyTools::unknownNames()
{
    // The lookup respects case: "exam" is a known name, "Exam" is not.
    QVERIFY(!studyToolIdByName(u"Exam"));
    QVERIFY(!studyToolOf(u""));
    QVERIFY(!studyToolOf(u"quiz"));
}

void TestStudyTools::groups_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("tools");

    // The order within a group counts as well, since the test compares whole lists.
    QTest::newRow("1") << 0 << u"التفسير والتدبّر"_s
                       << QStringList{u"tafsir"_s, u"tafsirLibrary"_s, u"mawsuah"_s, u"asbab"_s, u"waqafat"_s, u"topics"_s};
    QTest::newRow("2") << 1 << u"اللغة والإعراب"_s
                       << QStringList{u"wordMeanings"_s, u"irab"_s, u"sarf"_s, u"balagha"_s, u"roots"_s, u"nahw"_s};
    QTest::newRow("3") << 2 << u"الحفظ والقراءات"_s << QStringList{u"exam"_s, u"mutashabihat"_s, u"qiraat"_s};
    QTest::newRow("4") << 3 << u"علوم القرآن"_s << QStringList{u"awqafBooks"_s, u"qa"_s, u"names"_s};
    QTest::newRow("5") << 4 << u"ترجمة المعاني"_s << QStringList{u"translation"_s, u"translations"_s};
}

void TestStudyTools::groups()
{
    QFETCH(int, index);
    QFETCH(QString, title);
    QFETCH(QStringList, tools);
    QCOMPARE(studyToolGroups().size(), 5);
    const StudyToolGroup& group = studyToolGroups()[index];
    QCOMPARE(group.title, title);
    QStringList names;
    // Goes through tools() rather than the ids, so it also checks that each id of the group leads
    // to its catalogue entry, in the same order.
    for (const StudyTool& tool : group.tools())
        names.append(studyToolIdName(tool.id));
    QCOMPARE(names, tools);
}

void TestStudyTools::everyToolIsInExactlyOneGroup()
{
    // Counts how often each id occurs. A new id starts at 0 in the hash, so the first sight makes
    // it 1.
    QHash<StudyToolId, int> seen;
    for (const StudyToolGroup& group : studyToolGroups())
        for (const StudyToolId id : group.ids)
            ++seen[id];
    // 20 different ids mean that no tool is left out (6 + 6 + 3 + 3 + 2); the loop then makes sure
    // none is counted twice and names the tool if one is.
    QCOMPARE(seen.size(), 20);
    for (auto it = seen.cbegin(); it != seen.cend(); ++it)
        QVERIFY2(it.value() == 1, qPrintable(studyToolIdName(it.key())));
}

void TestStudyTools::onlyThreeToolsShowTheirFontIcon()
{
    QStringList withoutGlyph;
    for (const StudyTool& tool : studyToolCatalogue())
        if (!tool.glyph)
            withoutGlyph.append(studyToolIdName(tool.id));
    // The names are expected in catalogue order, because the loop collects them that way.
    QCOMPARE(withoutGlyph, (QStringList{u"balagha"_s, u"topics"_s, u"roots"_s}));
}

void TestStudyTools::theEncyclopediaSubtitleEndsWithItsPublisher()
{
    // fromUtf16 is given no length, so it reads up to the terminating zero that the constant must
    // have.
    QCOMPARE(studyToolById(StudyToolId::mawsuah)->subtitle,
             u"موسوعة في ١٨ بابًا · "_s + QString::fromUtf16(kEncyclopediaPublisher));
}

// Runs without an application object, so tests added here cannot rely on an event loop.
QTEST_APPLESS_MAIN(TestStudyTools)
#include "tst_study_tools.moc"
