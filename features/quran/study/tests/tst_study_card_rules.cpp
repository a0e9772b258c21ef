// The rules of the grammar, word meanings and gharib glossary cards: the sarf entries' labels,
// books and ranges, the classic i'rab's source over real and sample data, the meaning groups
// and book chips with the card reader's sections, the glossary's level words, damped scale and
// the book a level opens; the thematic card's rows, count and more-topics line.

#include "core/numerals/numerals.h"
#include "data/study/study_sample.h"
#include "features/quran/study/study_asbab_card.h"
#include "features/quran/study/study_cards.h"
#include "features/quran/study/study_irab_card.h"
#include "features/quran/study/study_mawsuah_card.h"
#include "features/quran/study/study_notes_cards.h"
#include "features/quran/study/study_nuzha_card.h"
#include "features/quran/study/study_word_meanings_card.h"
#include "features/quran/tray_tools/tray_tool.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace sq;
using namespace Qt::StringLiterals;

namespace {

// Book and author come as QVariant so that a row can tell a missing name from an empty one: a null
// variant leaves the optional unset, while an empty string sets it to an empty text. The label
// tests use both.
SarfEntry sarf(const QVariant& book, const QVariant& author, std::optional<int> from = {}, std::optional<int> to = {})
{
    SarfEntry e;
    e.text = u"نص"_s;
    if (!book.isNull())
        e.bookName = book.toString();
    if (!author.isNull())
        e.bookAuthor = author.toString();
    e.rangeFrom = from;
    e.rangeTo = to;
    return e;
}

// Follows the same rule as sarf: a null variant becomes an unset optional. The record is filled by
// position, so the order word, meaning, book, author must stay that of WordMeaning's fields.
WordMeaning meaning(const QString& word, const QString& text, const QVariant& book = {}, const QVariant& author = {})
{
    return WordMeaning{word, text, book.isNull() ? std::nullopt : std::optional<QString>(book.toString()),
                       author.isNull() ? std::nullopt : std::optional<QString>(author.toString())};
}

// Runs with the digits of the numerals setting as asked, then puts it back.
struct EasternDigits
{
    // The member is initialised before the body runs, so it takes the old setting and not the new
    // one. Give the object a name where it is used: an unnamed temporary would put the setting
    // back at the end of its own statement.
    explicit EasternDigits(bool on) : before(numeralsUseEastern()) { setNumeralsUseEastern(on); }
    // Runs on every way out of a test, also when a failed check returns early, so one test's
    // digits don't leak into the next.
    ~EasternDigits() { setNumeralsUseEastern(before); }
    bool before;
};

// An index of topics 1..n in one section "الأخلاق" (topic 4 in no section), each with the
// headings "أ" and "ب".
std::shared_ptr<const MawsuahIndex> indexOf(int n)
{
    // Ids run from 1 to n without gaps, so a test names a missing topic by passing an id above n:
    // with indexOf(20), topics 50 and 60 are not found.
    auto index = std::make_shared<MawsuahIndex>();
    auto section = std::make_shared<MawsuahSection>();
    section->id = 100;
    section->title = u"الأخلاق"_s;
    for (int id = 1; id <= n; ++id) {
        auto topic = std::make_shared<MawsuahTopicRef>();
        topic->id = id;
        // Topic 4 points at section 0, which is never added, and is also kept out of the section's
        // own list below. It can still be found by its id, which is what the rows without a
        // section title need.
        topic->sectionId = id == 4 ? 0 : 100;
        topic->title = u"موضوع "_s + QString::number(id);
        topic->headings = {u"أ"_s, u"ب"_s};
        index->topicsById.insert(id, topic);
        if (id != 4)
            section->topics << topic;
    }
    index->sections << section;
    // The list and the map share one section object; a topic's sectionId of 100 finds its title
    // through this entry.
    index->sectionsById.insert(section->id, section);
    return index;
}

// One hit for each topic, in the order given, all citing the same heading. The heading is an index
// from 0 into the topic's list, so over indexOf 0 is "أ" and 1 is "ب".
QList<MawsuahAyahHit> hitsOf(const QList<int>& topics, int heading = 0)
{
    QList<MawsuahAyahHit> hits;
    for (int t : topics)
        hits << MawsuahAyahHit{t, heading};
    return hits;
}

} // namespace

// Qt Test runs each private slot as a test, once for each row of the slot with the same name and
// _data. The column names in QFETCH and QTEST are matched while the tests run, not by the
// compiler, and so is the type QFETCH asks for; change them together with addColumn.
class TstStudyCardRules : public QObject
{
    Q_OBJECT

private slots:
    void sarfBookLabel_data()
    {
        QTest::addColumn<QVariant>("book");
        QTest::addColumn<QVariant>("author");
        QTest::addColumn<QString>("label");
        // The row stores another author on purpose: for a fixed book the label's own author wins
        // over the stored one. The row after it stores none and still gets an author with his
        // year.
        QTest::newRow("the first fixed book") << QVariant(u"المجتبى من مشكل إعراب القرآن"_s) << QVariant(u"غيره"_s)
                                              << u"المجتبى · أحمد بن محمد الخراط"_s;
        QTest::newRow("the second, with its year") << QVariant(u"التبيان في إعراب القرآن"_s) << QVariant()
                                                   << u"التبيان · العكبري (ت ٦١٦ هـ)"_s;
        // Here the fixed name stands inside the book's name but does not open it, so the book
        // keeps its own name and its stored author.
        QTest::newRow("a name containing one further in") << QVariant(u"كتاب التبيان"_s) << QVariant(u"مؤلف"_s)
                                                           << u"كتاب التبيان · مؤلف"_s;
        QTest::newRow("no name: the author alone") << QVariant() << QVariant(u"مؤلف"_s) << u"مؤلف"_s;
        QTest::newRow("an empty name: the author alone") << QVariant(u""_s) << QVariant(u"مؤلف"_s) << u"مؤلف"_s;
        QTest::newRow("neither: an empty label") << QVariant() << QVariant(u""_s) << QString();
    }
    void sarfBookLabel()
    {
        QFETCH(QVariant, book);
        QFETCH(QVariant, author);
        // Set rather than left as found, because the expected year is written ٦١٦.
        const EasternDigits eastern(true);
        QTEST(sarf(book, author).bookLabel(), "label");
    }

    // Books, not entries, in the order they first come; the count as a counted noun, "٠ كتاب"
    // when every name is missing.
    void sarfBooksAndTheirCount_data()
    {
        QTest::addColumn<QVariantList>("names");
        QTest::addColumn<QStringList>("books");
        QTest::addColumn<QString>("count");
        // The names come as ب, أ, ب and the books as ب, أ: the repeat is dropped and the list is
        // not sorted. Two books make the dual noun, which carries no digit.
        QTest::newRow("three entries of two books") << QVariantList{u"ب"_s, u"أ"_s, u"ب"_s} << QStringList{u"ب"_s, u"أ"_s}
                                                    << u"كتابان"_s;
        QTest::newRow("one") << QVariantList{u"أ"_s} << QStringList{u"أ"_s} << u"كتاب واحد"_s;
        QTest::newRow("names missing or empty") << QVariantList{QVariant(), u""_s} << QStringList{} << u"٠ كتاب"_s;
    }
    void sarfBooksAndTheirCount()
    {
        QFETCH(QVariantList, names);
        const EasternDigits eastern(true);
        QVariantList section;
        QList<SarfEntry> entries;
        for (const QVariant& name : names) {
            // The same entries are kept in two forms: records for sarfBooks, and maps for the
            // StudyIrabRules calls, which take the section as the card holds it.
            entries << sarf(name, u"مؤلف"_s);
            section << entries.last().toMap();
        }
        QTEST(sarfBooks(entries), "books");
        QTEST(StudyIrabRules::sarfBookCount(section), "count");
        // Every entry keeps its panel.
        QCOMPARE(StudyIrabRules::sarfPanels(section).size(), names.size());
    }

    // The range line in the setting's digits beside the label, and the same line heads the
    // entry's reader section; the section's source is the book with its author.
    void sarfRangeAndReader_data()
    {
        QTest::addColumn<bool>("eastern");
        QTest::addColumn<QString>("range");
        QTest::newRow("Arabic-Indic") << true << u"الآيات من ٣ إلى ٥"_s;
        QTest::newRow("Western") << false << u"الآيات من 3 إلى 5"_s;
    }
    void sarfRangeAndReader()
    {
        QFETCH(bool, eastern);
        const EasternDigits digits(eastern);
        SarfEntry ranged = sarf(u"كتاب"_s, u"مؤلف"_s, 3, 5);
        // In this literal \\n is a backslash and the letter n, two characters as stored, not a
        // line break. The body must lose the numbered heading paragraph and that mark, and turn
        // the entity into a plain ampersand, leaving "النص&المتن".
        ranged.text = u"<p>١ - عنوان</p>\\nالنص&amp;المتن"_s;
        QTEST(sarfRangeLine(ranged), "range");
        // An entry with neither end of a range has an empty line, so the card has nothing to show
        // beside the label.
        QCOMPARE(sarfRangeLine(sarf(u"كتاب"_s, u"مؤلف"_s)), QString());
        QCOMPARE(sarfBody(ranged), u"النص&المتن"_s);

        // Three cases in one call: book, author and range; an author without a book; a book
        // without an author. The indexes checked below follow this order.
        const QVariantList sections = sarfReaderSections({ranged, sarf(QVariant(), u"مؤلف"_s), sarf(u"كتاب"_s, QVariant())});
        QCOMPARE(sections.size(), 3);
        const QVariantMap first = sections[0].toMap();
        QTEST(first.value(u"heading"_s).toString(), "range");
        QCOMPARE(first.value(u"body"_s).toString(), u"النص&المتن"_s);
        QCOMPARE(first.value(u"source"_s).toString(), u"كتاب، مؤلف"_s);
        QCOMPARE(first.value(u"direction"_s).toString(), u"rtl"_s);
        // An author without a book gives no source at all in the reader, although the label of the
        // same entry shows the author alone. With no range the heading is an invalid value too.
        QVERIFY(sections[1].toMap().value(u"source"_s).isNull());
        QVERIFY(sections[1].toMap().value(u"heading"_s).isNull());
        QCOMPARE(sections[2].toMap().value(u"source"_s).toString(), u"كتاب"_s);
    }

    // The fixed source of the i'rab book over real data; over the sample (its marker among the
    // assets), the sample's own line, in the card and in the reader.
    void irabSourceFollowsTheSampleMarker_data()
    {
        QTest::addColumn<bool>("sample");
        QTest::newRow("real data") << false;
        QTest::newRow("the sample") << true;
    }
    void irabSourceFollowsTheSampleMarker()
    {
        QFETCH(bool, sample);
        QTemporaryDir assets;
        // QFile makes no folders, so this path has to exist before the marker is opened for
        // writing.
        QVERIFY(QDir(assets.path()).mkpath(u"assets/data"_s));
        if (sample) {
            QFile marker(assets.filePath(QString::fromLatin1(kStudySampleMarkerKey)));
            QVERIFY(marker.open(QIODevice::WriteOnly));
            // The file is closed when this block ends, before any source line is asked for, so the
            // marker is complete on disk by then.
            marker.write("{}");
        }
        const QByteArray before = qgetenv("SQ_ASSET_DIR");
        qputenv("SQ_ASSET_DIR", assets.path().toUtf8());
        // A reset goes with each change of SQ_ASSET_DIR, here and after the old value is put back,
        // so that a sample state found in one folder does not answer for another.
        resetStudySampleForTesting();
        // From here to the second reset the results are only gathered. A failed check returns from
        // the slot at once, so a check placed among these lines could leave the temporary folder's
        // path in the environment for the tests that follow.
        const QString line = irabSourceLine();
        const QVariantMap section = irabReaderSections(u"أول\\nثانٍ "_s).value(0).toMap();
        const QString nuzha = nuzhaSourceLine();
        const QString notes = studyNotesFooter();
        const QString questions = qaSourceLine();
        // The first entry has an empty name and the third a different one. The footer must pass
        // over the first, take "الكتاب" from the second and stop there.
        const QVariantList entries{QVariantMap{{u"bookName"_s, u""_s}},
                                   QVariantMap{{u"bookName"_s, u"الكتاب"_s}, {u"author"_s, u"المؤلف"_s}},
                                   QVariantMap{{u"bookName"_s, u"آخر"_s}}};
        const QString nasekh = nasekhFooter(entries);
        const QString nasekhUnnamed = nasekhFooter(QVariantList{QVariantMap{{u"bookName"_s, u"الكتاب"_s}}});
        const QString nasekhNone = nasekhFooter(QVariantList());
        qputenv("SQ_ASSET_DIR", before);
        resetStudySampleForTesting();

        QVERIFY(line.startsWith(u"المصدر: "_s));
        QVERIFY(nuzha.startsWith(u"المصدر: "_s));
        // The input held a two-character \\n and a space at its end; the body has a real line
        // break and no trailing space.
        QCOMPARE(section.value(u"body"_s).toString(), u"أول\nثانٍ"_s);
        QCOMPARE(section.value(u"direction"_s).toString(), u"rtl"_s);
        const QString source = section.value(u"source"_s).toString();
        QVERIFY(!source.startsWith(u"المصدر"_s));
        // Ties the card to the reader: the card's line is the reader's source with the prefix
        // before it, and the source alone must not carry the prefix, so the two can't drift apart.
        QCOMPARE(line, u"المصدر: "_s + source);
        // Each comparison with sample or its opposite serves both rows: the book's title must be
        // there over real data and gone over the sample, and the sample's word the other way
        // round.
        QCOMPARE(line.contains(u"إعراب القرآن الكريم"_s), !sample);
        QCOMPARE(nuzha.contains(u"نزهة الغلمان"_s), !sample);
        QCOMPARE(line.contains(u"عيّنة"_s), sample);
        QCOMPARE(nuzha.contains(u"عيّنة"_s), sample);
        // The notes cards' footers: the encyclopedia with its site; the abrogation book of the
        // first entry that names one, with its author when named.
        if (sample) {
            // Over the sample every footer is the one shared line, whatever the entries name, even
            // with no entries.
            for (const QString& footer : {notes, questions, nasekh, nasekhUnnamed, nasekhNone})
                QCOMPARE(footer, nuzha);
        } else {
            QCOMPARE(notes, u"المصدر: vududuro radedava encyclopedia.example"_s);
            QCOMPARE(questions, u"المصدر: vududuro radedava encyclopedia.example، القرآن سؤال وجواب"_s);
            // The three footers show which parts fall away: with an author the book is followed by
            // him, without one it stands alone, and with no entry only the closing part is left.
            QCOMPARE(nasekh, u"المصدر: كتاب «الكتاب» لـالمؤلف، عن vududuro radedava"_s);
            QCOMPARE(nasekhUnnamed, u"المصدر: كتاب «الكتاب»، عن vududuro radedava"_s);
            QCOMPARE(nasekhNone, u"المصدر: عن vududuro radedava"_s);
        }
    }

    // Grouped by the word without marks, hamza forms and tatweel, shown as the first row
    // writes it; a book's same meaning once, the same meaning of two books twice; a word of
    // tatweel and marks alone is left out.
    void meaningGroups()
    {
        // Rows one to three share a key. The second repeats the first one's book and meaning and
        // is dropped; the third has another book and stays, giving two glosses. The fourth has an
        // empty key. The last two meet although one ends in ة and the other in ه, and both stay
        // because their meanings differ.
        const QList<WordMeaning> rows{
            meaning(u" أَنزَلْنَا "_s, u"معنى"_s, u"كتاب أ"_s),
            meaning(u"انزلنا"_s, u"معنى"_s, u"كتاب أ"_s),
            meaning(u"إنزلـنا"_s, u"معنى"_s, u"كتاب ب"_s),
            meaning(u"ـَـ"_s, u"لا شيء"_s, u"كتاب أ"_s),
            meaning(u"رَحْمَةٌ"_s, u"معنى آخر"_s),
            meaning(u"رحمه"_s, u"معنى ثالث"_s),
        };
        const QList<WordMeaningGroup> groups = wordMeaningGroups(rows);
        QCOMPARE(groups.size(), 2);
        QCOMPARE(groups[0].word, u"أَنزَلْنَا"_s);
        QCOMPARE(groups[0].glosses.size(), 2);
        QCOMPARE(groups[0].glosses[1].bookName, std::optional<QString>(u"كتاب ب"_s));
        QCOMPARE(groups[1].word, u"رَحْمَةٌ"_s);
        QCOMPARE(groups[1].glosses.size(), 2);

        // The card's maps and the reader: one section per gloss under its group's word.
        QVariantList entries;
        // Sends the records through toMap, so the calls below also cover reading them back with
        // fromMap, a missing book name included: it must still end in the general chip.
        for (const WordMeaning& row : rows)
            entries << row.toMap();
        const QVariant section = QVariantMap{{u"entries"_s, entries}, {u"missing"_s, false}};
        const QVariantList shown = StudyWordMeaningsRules::groups(section);
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[1].toMap().value(u"glosses"_s).toList()[0].toMap().value(u"chip"_s).toString(), u"مصدر"_s);
        const QVariantList sections = StudyWordMeaningsRules::readerSections(section);
        // Two glosses in each of two groups make four sections. Sections 0 and 1 belong to the
        // first word, so section 2 is the first gloss of the second word, which has no book.
        QCOMPARE(sections.size(), 4);
        QCOMPARE(sections[0].toMap().value(u"heading"_s).toString(), u"أَنزَلْنَا"_s);
        QCOMPARE(sections[0].toMap().value(u"source"_s).toString(), u"كتاب أ"_s);
        QVERIFY(sections[2].toMap().value(u"source"_s).isNull());
    }

    void meaningReaderSource()
    {
        // Both rows have the same word but differ in book and meaning, so neither is dropped as a
        // repeat. The empty book name of the second must not leave a separator before its author.
        const QList<WordMeaningGroup> groups = wordMeaningGroups({meaning(u"كلمة"_s, u"م"_s, u"كتاب"_s, u"مؤلف"_s),
                                                                  meaning(u"كلمة"_s, u"م2"_s, u""_s, u"مؤلف"_s)});
        const QVariantList sections = wordMeaningReaderSections(groups);
        QCOMPARE(sections[0].toMap().value(u"source"_s).toString(), u"كتاب، مؤلف"_s);
        QCOMPARE(sections[1].toMap().value(u"source"_s).toString(), u"مؤلف"_s);
    }

    void bookChip_data()
    {
        QTest::addColumn<QVariant>("book");
        QTest::addColumn<QString>("chip");
        // The separator occurs twice; the cut is at the first. Cutting at the last would leave
        // "غريب القرآن في شرح الألفاظ".
        QTest::newRow("before the first في") << QVariant(u"غريب القرآن في شرح الألفاظ في كتاب"_s) << u"غريب القرآن"_s;
        // The separator is found at index 0, where a cut would leave nothing. The name is kept
        // whole, its leading space too, as the chip is not trimmed.
        QTest::newRow("a name opening with في") << QVariant(u" في غريب القرآن"_s) << u" في غريب القرآن"_s;
        QTest::newRow("no في") << QVariant(u"مفردات ألفاظ القرآن"_s) << u"مفردات ألفاظ القرآن"_s;
        QTest::newRow("no name") << QVariant() << u"مصدر"_s;
        QTest::newRow("an empty name") << QVariant(u""_s) << u"مصدر"_s;
    }
    void bookChip()
    {
        QFETCH(QVariant, book);
        QTEST(wordMeaningBookChip(book.isNull() ? std::nullopt : std::optional<QString>(book.toString())), "chip");
    }

    void nuzhaLevelLine_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("line");
        QTest::newRow("1") << 1 << u"المستوى الأول"_s;
        QTest::newRow("4") << 4 << u"المستوى الرابع"_s;
        QTest::newRow("5, Western whatever the setting") << 5 << u"المستوى 5"_s;
    }
    void nuzhaLevelLine()
    {
        QFETCH(int, level);
        // Eastern digits are on so that the third row proves something: levels 1 to 4 are written
        // as words, while 5 falls back to a number that ignores the setting.
        const EasternDigits eastern(true);
        QTEST(sq::nuzhaLevelLine(level), "line");
    }

    void nuzhaListScale_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("factor");
        QTest::newRow("normal") << 1.0 << 1.0;
        // Only six tenths of the distance from 1 is kept: 1 + 0.5 × 0.6 = 1.3 here, and 1 − 0.14 ×
        // 0.6 = 0.916 in the next row, so large and small text both change the list less than the
        // setting asks.
        QTest::newRow("largest") << 1.5 << 1.3;
        QTest::newRow("smallest") << 0.86 << 0.916;
    }
    void nuzhaListScale()
    {
        QFETCH(double, scale);
        QFETCH(double, factor);
        // Compared within a small tolerance, since these decimals have no exact binary form.
        QVERIFY(qAbs(sq::nuzhaListScale(scale) - factor) < 1e-9);
    }

    // A level opens its part of the book at the entry's article; a level without a part opens
    // nothing.
    void nuzhaArticle()
    {
        // The level picks the collection, 3 giving the one ending in nuzha_l3, and the topic id
        // passes through as the article to open. The surah's bare name gets the word "سورة" in the
        // title.
        const std::optional<QVariantMap> opened =
            nuzhaArticleProperties({{u"level"_s, 3}, {u"topicId"_s, 41}}, u"البقرة"_s);
        QVERIFY(opened);
        QVERIFY(opened->value(u"collection"_s).toString().endsWith(u"nuzha_l3"_s));
        QCOMPARE(opened->value(u"topic"_s).toInt(), 41);
        QCOMPARE(opened->value(u"title"_s).toString(), u"سورة البقرة"_s);
        QCOMPARE(opened->value(u"section"_s).toString(), u"غريب القرآن"_s);
        QCOMPARE(opened->value(u"headingIndex"_s).toInt(), 0);
        // Level 5 has a line of its own in nuzhaLevelLine but no part to open, so being able to
        // name a level does not mean it can be opened.
        QVERIFY(!nuzhaArticleProperties({{u"level"_s, 5}, {u"topicId"_s, 41}}, u"البقرة"_s));
        QVERIFY(!nuzhaArticleProperties({{u"level"_s, 0}}, u"البقرة"_s));
    }

    // An asbab book's line: the author's death year only when there is one, the Hafs range
    // only when it covers more than one ayah (not when equal or reversed), every digit in the
    // numerals setting, the title's own included.
    // Every study tool has a card of the study room's; the listening and word study cards are
    // the tray's own.
    void everyToolHasItsCard()
    {
        const QStringList trays{u"audio"_s, u"wordStudy"_s};
        // Walks the tools by number, so a tool added to the enumeration without a card fails here.
        // The cast needs the values to run from 0 to kTrayToolCount − 1 without gaps.
        for (int t = 0; t < kTrayToolCount; ++t) {
            const QString name = trayToolName(TrayTool(t));
            if (trays.contains(name))
                continue;
            // The tool's name is the failure message, as the loop would otherwise not say which
            // one has no card.
            QVERIFY2(StudyTrayCards::cards().contains(name), qPrintable(name));
        }
    }

    void mawsuahMoreTopics_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<bool>("eastern");
        QTest::addColumn<QString>("line");
        // One and two are said by the noun alone, without a number. From 3 to 10 the noun is
        // plural, and from 11 on it is singular again.
        QTest::newRow("1") << 1 << false << u"وموضوع آخر"_s;
        QTest::newRow("2") << 2 << false << u"وموضوعان آخران"_s;
        QTest::newRow("3") << 3 << false << u"و3 موضوعات أخرى"_s;
        QTest::newRow("10") << 10 << false << u"و10 موضوعات أخرى"_s;
        QTest::newRow("11") << 11 << false << u"و11 موضوعًا آخر"_s;
        QTest::newRow("13, Eastern digits") << 13 << true << u"و١٣ موضوعًا آخر"_s;
        // The form follows the last two digits: 103 leaves 3 and takes the plural, while 111
        // leaves 11 and takes the singular.
        QTest::newRow("103 (3 past a hundred)") << 103 << false << u"و103 موضوعات أخرى"_s;
        QTest::newRow("111") << 111 << false << u"و111 موضوعًا آخر"_s;
    }
    void mawsuahMoreTopics()
    {
        QFETCH(int, n);
        QFETCH(bool, eastern);
        EasternDigits digits(eastern);
        QTEST(sq::mawsuahMoreTopics(n), "line");
    }

    void mawsuahHitCount_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<bool>("eastern");
        QTest::addColumn<QString>("count");
        // Unlike the more-topics line, this count keeps one form of the noun for every number, so
        // 1 is expected with the same word as 19.
        QTest::newRow("one hit, Eastern") << 1 << true << u"١ موضوعًا"_s;
        QTest::newRow("one hit") << 1 << false << u"1 موضوعًا"_s;
        QTest::newRow("nineteen") << 19 << false << u"19 موضوعًا"_s;
    }
    void mawsuahHitCount()
    {
        QFETCH(int, n);
        QFETCH(bool, eastern);
        EasternDigits digits(eastern);
        QTEST(sq::mawsuahHitCount(n), "count");
    }

    // Every hit is counted; the first six make rows, missing topics stay as gaps.
    void mawsuahRows_data()
    {
        QTest::addColumn<QList<int>>("topics");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QList<int>>("gaps");
        QTest::newRow("six") << QList<int>{1, 2, 3, 5, 6, 7} << 6 << QList<int>{};
        QTest::newRow("seven") << QList<int>{1, 2, 3, 5, 6, 7, 8} << 6 << QList<int>{};
        // The topics are not in rising order, so this row also shows that rows follow the hits and
        // are not sorted by id.
        QTest::newRow("nine") << QList<int>{9, 8, 7, 6, 5, 3, 2, 1, 10} << 6 << QList<int>{};
        QTest::newRow("nineteen") << QList<int>{1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20} << 6
                                  << QList<int>{};
        // Topics 50 and 60 are not in the index: their rows stay empty, 7 is not moved up.
        QTest::newRow("missing leave gaps") << QList<int>{1, 50, 2, 60, 3, 5, 7} << 6 << QList<int>{1, 3};
    }
    void mawsuahRows()
    {
        QFETCH(QList<int>, topics);
        QFETCH(int, rows);
        QFETCH(QList<int>, gaps);
        const auto index = indexOf(20);
        const QVariantMap value = mawsuahSectionValue(hitsOf(topics), index.get());
        // Entries count the hits before the limit of six and before any lookup: the last data row
        // has seven, the two unknown topics included.
        QCOMPARE(value.value(u"entries"_s).toList().size(), topics.size());
        QVERIFY(value.value(u"indexed"_s).toBool());
        const QVariantList made = value.value(u"rows"_s).toList();
        QCOMPARE(made.size(), rows);
        for (int i = 0; i < made.size(); ++i) {
            const QVariantMap row = made[i].toMap();
            QCOMPARE(row.value(u"missing"_s).toBool(), gaps.contains(i));
            // Compares by position. If a missing topic were skipped instead of leaving its place
            // empty, every later row would be off by one and fail here.
            if (!gaps.contains(i))
                QCOMPARE(row.value(u"topicId"_s).toInt(), topics[i]);
        }
    }

    // The subtitle: the section's title and the cited heading's, each when there is one.
    void mawsuahRowSubtitle_data()
    {
        QTest::addColumn<int>("topic");
        QTest::addColumn<int>("heading");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QVariant>("section");
        // The section column is a QVariant because a topic without a section must give the article
        // an invalid value, which does not compare equal to an empty text.
        QTest::newRow("section and heading") << 1 << 1 << u"الأخلاق › ب"_s << QVariant(u"الأخلاق"_s);
        // Each topic has two headings, so index 5 names none. Only that part falls away, with its
        // "›"; the section's title stays.
        QTest::newRow("heading past the list") << 2 << 5 << u"الأخلاق"_s << QVariant(u"الأخلاق"_s);
        QTest::newRow("no section") << 4 << 0 << u"أ"_s << QVariant();
        QTest::newRow("neither") << 4 << -1 << QString() << QVariant();
    }
    void mawsuahRowSubtitle()
    {
        QFETCH(int, topic);
        QFETCH(int, heading);
        QFETCH(QVariant, section);
        const auto index = indexOf(5);
        const QVariantMap row =
            mawsuahSectionValue(hitsOf({topic}, heading), index.get()).value(u"rows"_s).toList().value(0).toMap();
        QTEST(row.value(u"subtitle"_s).toString(), "subtitle");
        QCOMPARE(row.value(u"title"_s).toString(), u"موضوع "_s + QString::number(topic));
        const QVariantMap article = mawsuahArticleProperties(row);
        QCOMPARE(article.value(u"collection"_s).toString(), u"assets/data/library/mawsuah"_s);
        QCOMPARE(article.value(u"topic"_s).toInt(), topic);
        // The article gets the heading index just as the hit holds it, even 5 and −1, which match
        // no heading in the list.
        QCOMPARE(article.value(u"headingIndex"_s).toInt(), heading);
        QCOMPARE(article.value(u"section"_s), section);
    }

    // An unreadable index: the hits still count, no row (the card says the ayah is not cited).
    void mawsuahWithoutIndex()
    {
        const QVariantMap value = mawsuahSectionValue(hitsOf({1, 2}), nullptr);
        QCOMPARE(value.value(u"entries"_s).toList().size(), 2);
        // This flag tells the two empty cards apart: without an index there are hits but no rows,
        // while an ayah that is not cited has no hits either.
        QVERIFY(!value.value(u"indexed"_s).toBool());
        QVERIFY(value.value(u"rows"_s).toList().isEmpty());
        // A row marked missing opens nothing and answers false.
        QVERIFY(!StudyMawsuahRules::openArticle(QVariantMap{{u"missing"_s, true}}, nullptr));
    }

    void asbabBookLabel_data()
    {
        QTest::addColumn<QVariant>("year");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("eastern");
        QTest::addColumn<QString>("label");
        QTest::newRow("one ayah, no year") << QVariant() << 4 << 4 << false << u"كتاب 2، مؤلف"_s;
        QTest::newRow("5 to 7, 310") << QVariant(310) << 5 << 7 << false
                                     << u"كتاب 2، مؤلف (ت 310 هـ) · الآيات 5 إلى 7 في مصحف حفص"_s;
        // The title holds a digit of its own so that this row can show the whole label converted,
        // not just the year and the range put into it.
        QTest::newRow("eastern digits") << QVariant(310) << 5 << 7 << true
                                        << u"كتاب ٢، مؤلف (ت ٣١٠ هـ) · الآيات ٥ إلى ٧ في مصحف حفص"_s;
        // The range drops out while the year stays, so the two parts are decided separately.
        QTest::newRow("reversed range") << QVariant(310) << 7 << 5 << false << u"كتاب 2، مؤلف (ت 310 هـ)"_s;
    }
    void asbabBookLabel()
    {
        QFETCH(QVariant, year);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, eastern);
        QFETCH(QString, label);
        const EasternDigits digits(eastern);
        // In the row without a year the deathYear key is present with an invalid value, so the
        // label has to look at the value and not just at the key.
        const QVariantMap entry{{u"title"_s, u"كتاب 2"_s}, {u"author"_s, u"مؤلف"_s}, {u"deathYear"_s, year},
                                {u"ayahFrom"_s, from}, {u"ayahTo"_s, to}};
        QCOMPARE(sq::asbabBookLabel(entry), label);
    }
};

// The rules need no window or QML engine, so the test runs on a core application alone. The class
// is declared in this source file, so its moc output has to be included after it.
QTEST_GUILESS_MAIN(TstStudyCardRules)
#include "tst_study_card_rules.moc"
