// The rules of the grammar, word meanings and gharib glossary cards: the sarf entries' labels,
// books and ranges, the classic i'rab's source over real and sample data, the meaning groups
// and book chips with the card reader's sections, the glossary's level words, damped scale and
// the book a level opens.

#include "core/numerals/numerals.h"
#include "data/study/study_sample.h"
#include "features/quran/study/study_asbab_card.h"
#include "features/quran/study/study_irab_card.h"
#include "features/quran/study/study_nuzha_card.h"
#include "features/quran/study/study_word_meanings_card.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace sq;
using namespace Qt::StringLiterals;

namespace {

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

WordMeaning meaning(const QString& word, const QString& text, const QVariant& book = {}, const QVariant& author = {})
{
    return WordMeaning{word, text, book.isNull() ? std::nullopt : std::optional<QString>(book.toString()),
                       author.isNull() ? std::nullopt : std::optional<QString>(author.toString())};
}

// Runs with the digits of the numerals setting as asked, then puts it back.
struct EasternDigits
{
    explicit EasternDigits(bool on) : before(numeralsUseEastern()) { setNumeralsUseEastern(on); }
    ~EasternDigits() { setNumeralsUseEastern(before); }
    bool before;
};

} // namespace

class TstStudyCardRules : public QObject
{
    Q_OBJECT

private slots:
    void sarfBookLabel_data()
    {
        QTest::addColumn<QVariant>("book");
        QTest::addColumn<QVariant>("author");
        QTest::addColumn<QString>("label");
        QTest::newRow("the first fixed book") << QVariant(u"المجتبى من مشكل إعراب القرآن"_s) << QVariant(u"غيره"_s)
                                              << u"المجتبى · أحمد بن محمد الخراط"_s;
        QTest::newRow("the second, with its year") << QVariant(u"التبيان في إعراب القرآن"_s) << QVariant()
                                                   << u"التبيان · العكبري (ت ٦١٦ هـ)"_s;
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
        ranged.text = u"<p>١ - عنوان</p>\\nالنص&amp;المتن"_s;
        QTEST(sarfRangeLine(ranged), "range");
        QCOMPARE(sarfRangeLine(sarf(u"كتاب"_s, u"مؤلف"_s)), QString());
        QCOMPARE(sarfBody(ranged), u"النص&المتن"_s);

        const QVariantList sections = sarfReaderSections({ranged, sarf(QVariant(), u"مؤلف"_s), sarf(u"كتاب"_s, QVariant())});
        QCOMPARE(sections.size(), 3);
        const QVariantMap first = sections[0].toMap();
        QTEST(first.value(u"heading"_s).toString(), "range");
        QCOMPARE(first.value(u"body"_s).toString(), u"النص&المتن"_s);
        QCOMPARE(first.value(u"source"_s).toString(), u"كتاب، مؤلف"_s);
        QCOMPARE(first.value(u"direction"_s).toString(), u"rtl"_s);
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
        QVERIFY(QDir(assets.path()).mkpath(u"assets/data"_s));
        if (sample) {
            QFile marker(assets.filePath(QString::fromLatin1(kStudySampleMarkerKey)));
            QVERIFY(marker.open(QIODevice::WriteOnly));
            marker.write("{}");
        }
        const QByteArray before = qgetenv("SQ_ASSET_DIR");
        qputenv("SQ_ASSET_DIR", assets.path().toUtf8());
        resetStudySampleForTesting();
        const QString line = irabSourceLine();
        const QVariantMap section = irabReaderSections(u"أول\\nثانٍ "_s).value(0).toMap();
        const QString nuzha = nuzhaSourceLine();
        qputenv("SQ_ASSET_DIR", before);
        resetStudySampleForTesting();

        QVERIFY(line.startsWith(u"المصدر: "_s));
        QVERIFY(nuzha.startsWith(u"المصدر: "_s));
        QCOMPARE(section.value(u"body"_s).toString(), u"أول\nثانٍ"_s);
        QCOMPARE(section.value(u"direction"_s).toString(), u"rtl"_s);
        const QString source = section.value(u"source"_s).toString();
        QVERIFY(!source.startsWith(u"المصدر"_s));
        QCOMPARE(line, u"المصدر: "_s + source);
        QCOMPARE(line.contains(u"إعراب القرآن الكريم"_s), !sample);
        QCOMPARE(nuzha.contains(u"نزهة الغلمان"_s), !sample);
        QCOMPARE(line.contains(u"عيّنة"_s), sample);
        QCOMPARE(nuzha.contains(u"عيّنة"_s), sample);
    }

    // Grouped by the word without marks, hamza forms and tatweel, shown as the first row
    // writes it; a book's same meaning once, the same meaning of two books twice; a word of
    // tatweel and marks alone is left out.
    void meaningGroups()
    {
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
        for (const WordMeaning& row : rows)
            entries << row.toMap();
        const QVariant section = QVariantMap{{u"entries"_s, entries}, {u"missing"_s, false}};
        const QVariantList shown = StudyWordMeaningsRules::groups(section);
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[1].toMap().value(u"glosses"_s).toList()[0].toMap().value(u"chip"_s).toString(), u"مصدر"_s);
        const QVariantList sections = StudyWordMeaningsRules::readerSections(section);
        QCOMPARE(sections.size(), 4);
        QCOMPARE(sections[0].toMap().value(u"heading"_s).toString(), u"أَنزَلْنَا"_s);
        QCOMPARE(sections[0].toMap().value(u"source"_s).toString(), u"كتاب أ"_s);
        QVERIFY(sections[2].toMap().value(u"source"_s).isNull());
    }

    void meaningReaderSource()
    {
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
        QTest::newRow("before the first في") << QVariant(u"غريب القرآن في شرح الألفاظ في كتاب"_s) << u"غريب القرآن"_s;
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
        const EasternDigits eastern(true);
        QTEST(sq::nuzhaLevelLine(level), "line");
    }

    void nuzhaListScale_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("factor");
        QTest::newRow("normal") << 1.0 << 1.0;
        QTest::newRow("largest") << 1.5 << 1.3;
        QTest::newRow("smallest") << 0.86 << 0.916;
    }
    void nuzhaListScale()
    {
        QFETCH(double, scale);
        QFETCH(double, factor);
        QVERIFY(qAbs(sq::nuzhaListScale(scale) - factor) < 1e-9);
    }

    // A level opens its part of the book at the entry's article; a level without a part opens
    // nothing.
    void nuzhaArticle()
    {
        const std::optional<QVariantMap> opened =
            nuzhaArticleProperties({{u"level"_s, 3}, {u"topicId"_s, 41}}, u"البقرة"_s);
        QVERIFY(opened);
        QVERIFY(opened->value(u"collection"_s).toString().endsWith(u"nuzha_l3"_s));
        QCOMPARE(opened->value(u"topic"_s).toInt(), 41);
        QCOMPARE(opened->value(u"title"_s).toString(), u"سورة البقرة"_s);
        QCOMPARE(opened->value(u"section"_s).toString(), u"غريب القرآن"_s);
        QCOMPARE(opened->value(u"headingIndex"_s).toInt(), 0);
        QVERIFY(!nuzhaArticleProperties({{u"level"_s, 5}, {u"topicId"_s, 41}}, u"البقرة"_s));
        QVERIFY(!nuzhaArticleProperties({{u"level"_s, 0}}, u"البقرة"_s));
    }

    // An asbab book's line: the author's death year only when there is one, the Hafs range
    // only when it covers more than one ayah (not when equal or reversed), every digit in the
    // numerals setting, the title's own included.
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
        QTest::newRow("eastern digits") << QVariant(310) << 5 << 7 << true
                                        << u"كتاب ٢، مؤلف (ت ٣١٠ هـ) · الآيات ٥ إلى ٧ في مصحف حفص"_s;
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
        const QVariantMap entry{{u"title"_s, u"كتاب 2"_s}, {u"author"_s, u"مؤلف"_s}, {u"deathYear"_s, year},
                                {u"ayahFrom"_s, from}, {u"ayahTo"_s, to}};
        QCOMPARE(sq::asbabBookLabel(entry), label);
    }
};

QTEST_GUILESS_MAIN(TstStudyCardRules)
#include "tst_study_card_rules.moc"
