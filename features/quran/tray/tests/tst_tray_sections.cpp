/*
 * Checks which study sections each tray tool reads and what follows from that for the cards. The
 * table tests feed plain functions: sections per tool and per tool list, the Hafs number line, the
 * test for an empty answer, and the pages used when the word study is opened and left. Two further
 * tests run a real tray state over study content that holds back its answers until the test
 * releases them. There a section card must count a revision, stop loading or turn empty only
 * through the sections of its own tool.
 */
#include "features/quran/tray/ayah_tray_card_header.h"
#include "features/quran/tray/ayah_tray_state.h"
#include "features/quran/tray/tray_card_sections.h"
#include "features/quran/tray/tray_section.h"
#include "features/quran/tray/tray_word_study_return.h"

#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "data/quran_notes/quran_notes_repository.h"

#include <QtCore/QPromise>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <map>
#include <memory>

using namespace sq;
using namespace Qt::StringLiterals;

namespace tray_sections_test {

using S = TraySection;

// Joins the names in the order given, so the comparisons check order and repeats as well as
// membership. An empty list becomes an empty string, which is how the tables write a tool that
// reads nothing.
QString namesOf(const QList<TraySection>& sections)
{
    QStringList names;
    for (TraySection s : sections)
        names << traySectionName(s);
    return names.join(u',');
}

// Study content whose answers wait for the test, one per section.
class WaitingStudyContent : public TrayStudyContent
{
public:
    // Hands out a started but unanswered future and keeps the promise under its section. QPromise
    // can only be moved, hence the shared pointer in the map. Loading a section again replaces the
    // held promise, so answer always reaches the latest request.
    QFuture<QVariant> load(TraySection section, const TrayStudyRequest&) override
    {
        auto promise = std::make_shared<QPromise<QVariant>>();
        promise->start();
        held[section] = promise;
        return promise->future();
    }
    // Books and passages are answered at once and empty, since no test here looks at them.
    QFuture<QList<TrayTafsirBook>> tafsirBooks() override { return QtFuture::makeReadyFuture(QList<TrayTafsirBook>()); }
    QFuture<TrayTafsirPassage> tafsirPassage(const QString&, const TrayStudyRequest&) override
    {
        return QtFuture::makeReadyFuture(TrayTafsirPassage());
    }
    // The tray must have asked for the section first: at() throws when no promise is held. The
    // value goes in before finish, because a finished promise takes no more results. For the same
    // reason each load can be answered only once.
    void answer(TraySection section, const QVariant& value)
    {
        held.at(section)->addResult(value);
        held.at(section)->finish();
    }
    std::map<TraySection, std::shared_ptr<QPromise<QVariant>>> held;
};

// The tray state needs a host, but nothing here depends on closing, so the request is simply
// dropped.
class QuietHost : public AyahTrayHost
{
public:
    void close() override {}
};

// Gives the tray an ayah and an area to work with; the other inputs keep their defaults.
AyahTrayInputs ayahInputs(int surah, int ayah)
{
    AyahTrayInputs in;
    in.surah = surah;
    in.ayah = ayah;
    in.areaSize = QSizeF(500, 900);
    return in;
}

} // namespace tray_sections_test

using namespace tray_sections_test;

class TestTraySections : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void sectionsOfEveryTool_data();
    void sectionsOfEveryTool();
    void sectionsOfAll_data();
    void sectionsOfAll();
    void hafsNumberLine_data();
    void hafsNumberLine();
    void holdsNothing_data();
    void holdsNothing();
    void aCardMovesOnlyForItsOwnSections();
    void loadingAndEmptyFollowTheSections();
    void openingTheWordStudy_data();
    void openingTheWordStudy();
    void backFromTheWordStudy_data();
    void backFromTheWordStudy();
};

void TestTraySections::initTestCase()
{
    // Both shared stores are replaced before the first tray state is built, so no test reads or
    // writes the user's own data.
    Preferences::installForTesting(std::make_unique<MemoryPreferenceStore>());
    QuranNotesRepository::installSharedForTesting(std::make_unique<QuranNotesRepository>(u":memory:"_s));
}

void TestTraySections::cleanupTestCase()
{
    QuranNotesRepository::installSharedForTesting(nullptr);
}

void TestTraySections::sectionsOfEveryTool_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("sections");
    // One tool at a time, without the merging that sectionsOfAll checks. Here irab reads only
    // itself, for example, while in a merged list it also brings sarf.
    const std::map<QString, QString> expected = {
        {u"tafsir"_s, u"tafsir,mukhtasar"_s},     {u"audio"_s, QString()},
        {u"translation"_s, u"translation"_s},     {u"asbab"_s, u"asbab,extras"_s},
        {u"irab"_s, u"irab"_s},                   {u"mutashabihat"_s, u"mutashabihat,extras"_s},
        {u"wordMeanings"_s, u"meanings"_s},       {u"sarf"_s, u"sarf"_s},
        {u"balagha"_s, u"balagha"_s},             {u"topics"_s, u"topics"_s},
        {u"mawsuah"_s, u"mawsuah"_s},             {u"waqafat"_s, u"waqafat"_s},
        {u"qiraat"_s, u"qiraat,extras"_s},        {u"surahInfo"_s, u"extras"_s},
        {u"nasekh"_s, u"extras"_s},               {u"ahkam"_s, u"extras"_s},
        {u"fatwas"_s, u"extras"_s},               {u"corpus"_s, u"extras"_s},
        {u"qa"_s, u"extras"_s},                   {u"sayings"_s, u"sayings"_s},
        {u"nuzha"_s, u"nuzha"_s},                 {u"rasm"_s, u"rasm"_s},
        {u"wordStudy"_s, QString()},
    };
    // Every tool has a row: a tool added to the catalogue without one fails here.
    for (TrayTool tool : allTrayTools()) {
        const QString name = trayToolName(tool);
        const auto it = expected.find(name);
        // No section list joins to "<missing>", so a forgotten tool fails. Falling back to an
        // empty string would let it pass whenever it happens to read nothing, as audio does.
        QTest::newRow(qPrintable(name)) << name << (it == expected.end() ? u"<missing>"_s : it->second);
    }
    // Covers the other direction: an entry left behind for a tool that is gone makes the table
    // larger than the catalogue.
    QCOMPARE(int(expected.size()), kTrayToolCount);
}

void TestTraySections::sectionsOfEveryTool()
{
    QFETCH(QString, tool);
    QFETCH(QString, sections);
    // The result is dereferenced without a check because each name came from trayToolName; the
    // call thereby also tests that names lead back to their tools.
    QCOMPARE(namesOf(traySectionsOf(*trayToolNamed(tool))), sections);
}

void TestTraySections::sectionsOfAll_data()
{
    QTest::addColumn<QStringList>("tools");
    QTest::addColumn<QString>("sections");
    // Asbab gives asbab and extras, qiraat gives qiraat and extras; the second extras is dropped,
    // and the first keeps its place.
    QTest::newRow("asbab and qiraat share extras once") << QStringList{u"asbab"_s, u"qiraat"_s}
                                                        << u"asbab,extras,qiraat"_s;
    QTest::newRow("ahkam stands for fatwas and abrogation") << QStringList{u"ahkam"_s} << u"extras"_s;
    // A tool that stands for others brings their sections along, but not the other way round: sarf
    // alone, further down, stays just sarf.
    QTest::newRow("irab stands for sarf") << QStringList{u"irab"_s} << u"irab,sarf"_s;
    QTest::newRow("word meanings stand for the gharib") << QStringList{u"wordMeanings"_s} << u"meanings,nuzha"_s;
    QTest::newRow("topics stand for the encyclopedia") << QStringList{u"topics"_s} << u"topics,mawsuah"_s;
    QTest::newRow("a member alone is only itself") << QStringList{u"sarf"_s} << u"sarf"_s;
    QTest::newRow("audio and word study read none") << QStringList{u"audio"_s, u"wordStudy"_s} << QString();
    // Qiraat comes first and puts extras in second place. Asbab at the end adds only its own
    // section, because extras is already listed.
    QTest::newRow("kept at the first place") << QStringList{u"qiraat"_s, u"tafsir"_s, u"asbab"_s}
                                             << u"qiraat,extras,tafsir,mukhtasar,asbab"_s;
    QTest::newRow("none") << QStringList{} << QString();
}

void TestTraySections::sectionsOfAll()
{
    QFETCH(QStringList, tools);
    QFETCH(QString, sections);
    QCOMPARE(namesOf(traySectionsOfAll(trayToolsNamed(tools))), sections);
}

void TestTraySections::hafsNumberLine_data()
{
    QTest::addColumn<int>("surah");
    QTest::addColumn<int>("ayah");
    QTest::addColumn<bool>("eastern");
    QTest::addColumn<QString>("line");
    QTest::newRow("2:1 covers Hafs 1 and 2") << 2 << 1 << true << u"الآية ١ · ١ و٢ في مصحف حفص"_s;
    QTest::newRow("2:1 western") << 2 << 1 << false << u"الآية 1 · 1 و2 في مصحف حفص"_s;
    // The reverse of 2:1: here one Hafs ayah is split over two of this numbering, so 1:6 and 1:7
    // both name part of ayah 7.
    QTest::newRow("1:6 part of Hafs 7") << 1 << 6 << true << u"الآية ٦ · جزء من الآية ٧ في مصحف حفص"_s;
    QTest::newRow("1:7 the rest of Hafs 7") << 1 << 7 << false << u"الآية 7 · جزء من الآية 7 في مصحف حفص"_s;
    QTest::newRow("1:1 is Hafs 2") << 1 << 1 << true << u"الآية ١ · ٢ في مصحف حفص"_s;
    QTest::newRow("1:1 western") << 1 << 1 << false << u"الآية 1 · 2 في مصحف حفص"_s;
    // Where the two numberings agree the line is empty, whatever the digit style, so that nothing
    // needless is shown.
    QTest::newRow("112:1 numbered alike") << 112 << 1 << true << QString();
    QTest::newRow("112:1 western") << 112 << 1 << false << QString();
    // An ayah beyond the end of the surah gives the same empty line and no error.
    QTest::newRow("no such ayah") << 2 << 400 << true << QString();
}

void TestTraySections::hafsNumberLine()
{
    QFETCH(int, surah);
    QFETCH(int, ayah);
    QFETCH(bool, eastern);
    QFETCH(QString, line);
    QCOMPARE(trayHafsNumberLine(surah, ayah, eastern), line);
}

void TestTraySections::holdsNothing_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("nothing");
    QTest::newRow("none") << QVariant() << true;
    // Text made only of spaces and line breaks counts as nothing, so the test is not simply for an
    // empty string.
    QTest::newRow("blank text") << QVariant(u"  \n"_s) << true;
    QTest::newRow("text") << QVariant(u"نص"_s) << false;
    QTest::newRow("empty list") << QVariant(QVariantList{}) << true;
    QTest::newRow("a list of one") << QVariant(QVariantList{QVariantMap{{u"note"_s, u"x"_s}}}) << false;
    // A map is judged by its values: having keys is not enough when the lists behind them are
    // empty.
    QTest::newRow("map of empty lists") << QVariant(QVariantMap{{u"entries"_s, QVariantList{}},
                                                                {u"tanzilGroups"_s, QVariantList{}}})
                                        << true;
    QTest::newRow("map with a false flag") << QVariant(QVariantMap{{u"entries"_s, QVariantList{}}, {u"missing"_s, false}})
                                           << true;
    // A flag counts only when it is set. The same map with false, one row above, holds nothing.
    QTest::newRow("map with a set flag") << QVariant(QVariantMap{{u"entries"_s, QVariantList{}}, {u"missing"_s, true}})
                                         << false;
    // One value with content is enough; the null source beside it does not matter.
    QTest::newRow("map with a text and no source") << QVariant(QVariantMap{{u"text"_s, u"سبب"_s}, {u"source"_s, QVariant()}})
                                                   << false;
    // A number such as an id is not content, so a map with nothing else still counts as empty.
    QTest::newRow("map of a number alone") << QVariant(QVariantMap{{u"id"_s, 4}}) << true;
}

void TestTraySections::holdsNothing()
{
    QFETCH(QVariant, value);
    QFETCH(bool, nothing);
    QCOMPARE(traySectionHoldsNothing(value), nothing);
}

// Six cards share one tray, and sections are answered one after another. After each answer only
// the cards whose own sections include it may have counted a revision.
void TestTraySections::aCardMovesOnlyForItsOwnSections()
{
    WaitingStudyContent content;
    QuietHost host;
    AyahTrayState tray(host, &content);
    // The inputs make the tray ask for its sections, and only then are there promises to answer.
    tray.setInputs(ayahInputs(2, 5));

    // The spy stands after the sections it watches, so it is destroyed before them.
    struct Card
    {
        TrayTool tool;
        bool merged;
        std::unique_ptr<TrayCardSections> sections;
        std::unique_ptr<QSignalSpy> spy;
    };
    std::vector<Card> cards;
    for (auto [tool, merged] : std::initializer_list<std::pair<TrayTool, bool>>{
             {TrayTool::Translation, false}, {TrayTool::Irab, true}, {TrayTool::Irab, false},
             {TrayTool::Audio, false}, {TrayTool::WordStudy, false}, {TrayTool::Ahkam, true}}) {
        auto sections = std::make_unique<TrayCardSections>();
        sections->setTray(&tray);
        sections->setTool(int(tool));
        sections->setMerged(merged);
        // Created after tray, tool and merged are set, so revisions caused by the setup are not
        // counted.
        auto spy = std::make_unique<QSignalSpy>(sections.get(), &TrayCardSections::revisionChanged);
        cards.push_back({tool, merged, std::move(sections), std::move(spy)});
    }
    // The counts are running totals and are never cleared. Each comparison below therefore also
    // confirms that the earlier answers caused no late second move.
    const auto moves = [&cards] {
        QList<int> out;
        for (Card& c : cards)
            out << int(c.spy->count());
        return out;
    };
    // Merged irab reads two sections, in this order. The unmerged irab card next to it is the
    // control.
    QCOMPARE(cards[1].sections->sectionsValue(), (QVariantList{int(S::Irab), int(S::Sarf)}));

    // None of the six cards reads balagha, so a real answer to it must leave all of them still.
    content.answer(S::Balagha, QVariantList{QVariantMap{{u"note"_s, u"n"_s}}});
    // The answer reaches the tray through the event loop. Waiting until the tray no longer loads
    // the section keeps the zeros from being read too early.
    QTRY_VERIFY(!tray.sectionLoading(S::Balagha));
    QCOMPARE(moves(), (QList<int>{0, 0, 0, 0, 0, 0}));

    // An empty answer is news too, because it ends the loading; the merged irab card goes from 0
    // to 1.
    content.answer(S::Sarf, QVariantList{});
    QTRY_VERIFY(!tray.sectionLoading(S::Sarf));
    // The merged i'rab card reads sarf; the plain i'rab card does not.
    QCOMPARE(moves(), (QList<int>{0, 1, 0, 0, 0, 0}));

    // Of these cards only ahkam reads extras, and a null answer moves it just as a filled one
    // would.
    content.answer(S::Extras, QVariant());
    QTRY_VERIFY(!tray.sectionLoading(S::Extras));
    QCOMPARE(moves(), (QList<int>{0, 1, 0, 0, 0, 1}));

    content.answer(S::Translation, u"ترجمة"_s);
    QTRY_VERIFY(!tray.sectionLoading(S::Translation));
    QCOMPARE(moves(), (QList<int>{1, 1, 0, 0, 0, 1}));
}

void TestTraySections::loadingAndEmptyFollowTheSections()
{
    WaitingStudyContent content;
    QuietHost host;
    AyahTrayState tray(host, &content);
    tray.setInputs(ayahInputs(2, 5));
    TrayCardSections mutashabihat;
    mutashabihat.setTray(&tray);
    mutashabihat.setTool(int(TrayTool::Mutashabihat));
    QVERIFY(mutashabihat.loading());
    // A card that still loads is not called empty, although nothing has arrived yet.
    QVERIFY(!mutashabihat.empty());

    // Both lists are empty, so this answer holds nothing. The card must still wait, since it also
    // reads extras.
    content.answer(S::Mutashabihat, QVariantMap{{u"entries"_s, QVariantList{}}, {u"tanzilGroups"_s, QVariantList{}}});
    QTRY_VERIFY(!tray.sectionLoading(S::Mutashabihat));
    // Extras still loads.
    QVERIFY(mutashabihat.loading());
    content.answer(S::Extras, QVariant());
    QTRY_VERIFY(!mutashabihat.loading());
    // Empty only now, with both sections answered and neither holding anything.
    QVERIFY(mutashabihat.empty());

    // This card joins after extras was answered, so it waits for its own asbab section alone.
    TrayCardSections asbab;
    asbab.setTray(&tray);
    asbab.setTool(int(TrayTool::Asbab));
    content.answer(S::Asbab, QVariantMap{{u"text"_s, u"سبب"_s}, {u"source"_s, QVariant()}});
    QTRY_VERIFY(!asbab.loading());
    // Extras came back null, but the text in asbab is enough to keep the card from being empty.
    QVERIFY(!asbab.empty());
    QCOMPARE(asbab.value(int(S::Asbab)).toMap().value(u"text"_s).toString(), u"سبب"_s);
}

void TestTraySections::openingTheWordStudy_data()
{
    using T = TrayTool;
    QTest::addColumn<bool>("compact");
    QTest::addColumn<QList<TrayTool>>("tools");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("remember"); // -1: the remembered page stays
    QTest::addColumn<bool>("asTool");
    QTest::addColumn<int>("jumpTo"); // -1: no jump
    // Page 0 is the first card and the tools follow from page 1. The word study has index 3 in
    // this list and so is page 4, the page the first two rows jump to.
    const QList<TrayTool> full = {T::Tafsir, T::Audio, T::Translation, T::WordStudy};
    QTest::newRow("from the card at page 3") << false << full << 3 << 3 << false << 4;
    // Page 4 is the word study itself. Remembering it would lead back to the same card, so 0 is
    // remembered.
    QTest::newRow("while it is shown: back to the first card") << false << full << 4 << 0 << false << 4;
    // In the compact form without a word study page there is nothing to jump to: the card is added
    // as a tool and the current page is still remembered.
    QTest::newRow("compact without it: the extra card") << true << QList<TrayTool>{T::Tafsir, T::Audio} << 2 << 2 << true << -1;
    // Index 1 in the list makes it page 2. As the page exists, it is a jump and not an added tool.
    QTest::newRow("compact with it as the extra card") << true << QList<TrayTool>{T::Tafsir, T::WordStudy} << 1 << 1 << false << 2;
    QTest::newRow("a full carousel without it: nothing") << false << QList<TrayTool>{T::Tafsir} << 1 << -1 << false << -1;
}

void TestTraySections::openingTheWordStudy()
{
    QFETCH(bool, compact);
    QFETCH(QList<TrayTool>, tools);
    QFETCH(int, current);
    const TrayWordStudyOpening opening = trayOpenWordStudy(current, compact, tools);
    // Both page fields may be unset, and -1 is no valid page, so it can stand for that in the
    // table.
    QTEST(opening.remember.value_or(-1), "remember");
    QTEST(opening.asTool, "asTool");
    QTEST(opening.jumpTo.value_or(-1), "jumpTo");
}

void TestTraySections::backFromTheWordStudy_data()
{
    using T = TrayTool;
    QTest::addColumn<int>("remembered");
    QTest::addColumn<QList<TrayTool>>("tools");
    QTest::addColumn<int>("page");
    const QList<TrayTool> full = {T::Tafsir, T::Audio, T::Translation, T::WordStudy};
    QTest::newRow("the remembered page") << 3 << full << 3;
    QTest::newRow("the first card") << 0 << full << 0;
    // Going back must not land on the card being left, and page 4 is the word study in this list.
    QTest::newRow("the word study card itself: the first card") << 4 << full << 0;
    // Two tools make three pages, 0 to 2, so a remembered 7 no longer exists.
    QTest::newRow("a page past the carousel's end: the first card") << 7 << QList<TrayTool>{T::Tafsir, T::WordStudy} << 0;
    // Page 3 belonged to the extra card. Without it the two tools end at page 2, and the return
    // falls back to the first card.
    QTest::newRow("the extra card's page, after it went") << 3 << QList<TrayTool>{T::Tafsir, T::Audio} << 0;
}

void TestTraySections::backFromTheWordStudy()
{
    QFETCH(int, remembered);
    QFETCH(QList<TrayTool>, tools);
    // The page count is one more than the tools because of the first card in front of them.
    QTEST(trayWordStudyBackPage(remembered, tools, int(tools.size()) + 1), "page");
}

QTEST_GUILESS_MAIN(TestTraySections)
#include "tst_tray_sections.moc"
