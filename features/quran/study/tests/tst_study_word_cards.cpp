// The readings, rasm and corpus words cards' rules: the ten readings' narration block, labels,
// counts and reader; the plain grouping and its plain digits; the rasm section over a fixture
// asset (counts, a damaged row, a tray moved on while it loads); the corpus rows' grammar
// line, segments, chips and printed places.

#include "core/numerals/numerals.h"
#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "core/registry/service_registry.h"
#include "data/quran_notes/quran_notes_repository.h"
#include "data/rasm/rasm_repository.h"
#include "features/quran/study/study_corpus_card.h"
#include "features/quran/study/study_qiraat_card.h"
#include "features/quran/study/study_rasm_card.h"
#include "features/study/rasm/rasm_ink_rules.h"
#include "features/quran/study/study_tray_content.h"
#include "features/quran/tray/ayah_tray_state.h"

#include <QtTest/QtTest>

using namespace sq;
using namespace Qt::StringLiterals;

namespace {

struct WordCardDigits
{
    explicit WordCardDigits(bool on) : before(numeralsUseEastern()) { setNumeralsUseEastern(on); }
    ~WordCardDigits() { setNumeralsUseEastern(before); }
    bool before;
};

QVariantMap readingStatement(const QString& says, bool joined)
{
    return {{u"says"_s, says}, {u"whenJoined"_s, joined}};
}

QVariantMap readingRow(const QString& reading, bool qalun)
{
    return {{u"reading"_s, reading},
            {u"narrations"_s, qalun ? QStringList{u"قالون عن نافع"_s} : QStringList{u"حمزة"_s}},
            {u"text"_s, u"نص "_s + reading}};
}

// A ten-readings word: its statements say "plain" and "joined", its rows one of the narration.
QVariantMap ashrWord(const QString& kind, int word, const QVariant& tier = u"farsh"_s)
{
    return {{u"text"_s, u"كلمة%1"_s.arg(word)},
            {u"kind"_s, kind},
            {u"word"_s, word},
            {u"tier"_s, tier},
            {u"rules"_s, QStringList()},
            {u"readings"_s, QVariantList{readingStatement(u"plain"_s, false), readingStatement(u"joined"_s, true)}},
            {u"why"_s, u"سبب"_s},
            {u"rows"_s, QVariantList{readingRow(u"أ"_s, true), readingRow(u"ب"_s, false)}}};
}

QVariantMap plainEntry(const QString& word, const QString& text, const QString& reading)
{
    return {{u"word"_s, word}, {u"text"_s, text}, {u"reading"_s, reading}};
}

// Two rules; 2:3 has word 3 under both and word 1 under the first; 2:10 has word 1 once; 1:1's
// only row is damaged.
const char* const kWordCardRasm = R"json({
  "schema": 2, "version": 1, "source": {"name": "عيّنة"}, "chapters": {"1": "الحذف"},
  "rules": [
    {"id": "r1", "chapter": "1", "title": "الأولى (عيّنة)", "page": 57, "explain": "عيّنة: شرح"},
    {"id": "r2", "chapter": "1", "title": "الثانية (عيّنة)", "page": 10, "pdf_page": 14, "explain": "عيّنة: شرح آخر"}
  ],
  "ayahs": {
    "2:3": [[3, 0, "e", "a", "ٱلصَّلَوٰةَ"], [3, 1, "i", "b", "ٱلصَّلَوٰةَ"], [1, 0, "i", "c", "ٱلَّذِينَ"]],
    "2:10": [[1, 1, "i", "f", "فِي"]],
    "2:9": [[2, 0, "x", "g", "يُخَٰدِعُونَ"], [2, 1, "i", "g", "يُخَٰدِعُونَ"]],
    "1:1": [[1, "0", "e", "a", "w"]]
  }
})json";

class WordCardHost : public AyahTrayHost
{
public:
    void close() override {}
};

QVariantList settledRasmSection(QFuture<QVariant> future)
{
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, 10000))
        qFatal("a rasm load did not finish");
    return future.result().toList();
}

} // namespace

class TstStudyWordCards : public QObject
{
    Q_OBJECT

    RasmRepository m_rasm{RasmData::parse(QString::fromUtf8(kWordCardRasm))};

private slots:
    // The tray reads the preferences and the notes.
    void initTestCase()
    {
        Preferences::installForTesting(std::make_unique<MemoryPreferenceStore>());
        QuranNotesRepository::installSharedForTesting(std::make_unique<QuranNotesRepository>(u":memory:"_s));
    }
    void cleanupTestCase() { QuranNotesRepository::installSharedForTesting(nullptr); }

    // Which items carry the narration's block, and which statements it shows.
    void narrationBlock_data()
    {
        QTest::addColumn<QVariantList>("items");
        QTest::addColumn<QList<bool>>("blocks");
        QTest::addColumn<QStringList>("statements"); // of the last item
        QTest::newRow("a word then its pair") << QVariantList{ashrWord(u"word"_s, 3), ashrWord(u"two"_s, 3)}
                                              << QList<bool>{true, false} << QStringList();
        QTest::newRow("a pair first") << QVariantList{ashrWord(u"two"_s, 3)} << QList<bool>{true}
                                      << QStringList{u"قالون: joined"_s};
        QTest::newRow("a pair after another word") << QVariantList{ashrWord(u"word"_s, 2), ashrWord(u"two"_s, 3)}
                                                   << QList<bool>{true, true} << QStringList{u"قالون: joined"_s};
        QTest::newRow("a lone word") << QVariantList{ashrWord(u"two"_s, 1), ashrWord(u"word"_s, 1)}
                                     << QList<bool>{true, true} << QStringList{u"قالون: plain"_s};
    }
    void narrationBlock()
    {
        QFETCH(QVariantList, items);
        QFETCH(QList<bool>, blocks);
        QFETCH(QStringList, statements);
        const QVariantList entries = qiraatAshrEntries(items);
        QCOMPARE(entries.size(), blocks.size());
        for (qsizetype i = 0; i < entries.size(); ++i)
            QCOMPARE(entries[i].toMap().value(u"block"_s).toBool(), blocks[i]);
        QCOMPARE(entries.last().toMap().value(u"statements"_s).toStringList(), statements);
    }

    // Tier, badge, reasons and the pair's reach as the list shows them.
    void ashrEntryFields()
    {
        const QVariantList entries = qiraatAshrEntries({ashrWord(u"word"_s, 3), ashrWord(u"two"_s, 4, QVariant())});
        const QVariantMap word = entries[0].toMap();
        QCOMPARE(word.value(u"tierText"_s).toString(), u"يقرؤها قالون بخلاف حفص"_s);
        QCOMPARE(word.value(u"toWord"_s).toInt(), 3);
        QCOMPARE(word.value(u"why"_s).toString(), u"سبب"_s);
        const QVariantList rows = word.value(u"rows"_s).toList();
        QVERIFY(rows[0].toMap().value(u"qalun"_s).toBool());
        QVERIFY(!rows[1].toMap().value(u"qalun"_s).toBool());
        // No tier: no chip, the statements still shown; no reasons under a pair.
        const QVariantMap pair = entries[1].toMap();
        QCOMPARE(pair.value(u"tierText"_s).toString(), QString());
        QCOMPARE(pair.value(u"statements"_s).toStringList(), QStringList{u"قالون: joined"_s});
        QCOMPARE(pair.value(u"toWord"_s).toInt(), 5);
        QCOMPARE(pair.value(u"why"_s).toString(), QString());
    }

    void wordLabelAndCount_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("label");
        QTest::newRow("word") << u"word"_s << u"﴿ كلمة1 ﴾"_s;
        QTest::newRow("two") << u"two"_s << u"﴿ كلمة1 ﴾ مع ما بعدها"_s;
        QTest::newRow("surah") << u"surah"_s << u"﴿ كلمة1 ﴾ بين السورتين"_s;
    }
    void wordLabelAndCount()
    {
        QFETCH(QString, kind);
        QFETCH(QString, label);
        QCOMPARE(qiraatWordLabel(ashrWord(kind, 1)), label);
    }

    // A difference between two surahs (never produced by the data, kept by the rule) is not
    // counted; the ten readings' count follows the numerals setting and the counted noun.
    void ashrCountLeavesOutSurahs()
    {
        const WordCardDigits eastern(true);
        const QVariantList words{ashrWord(u"word"_s, 1), ashrWord(u"two"_s, 1), ashrWord(u"surah"_s, 0)};
        QCOMPARE(qiraatAshrWordCount(words), 2);
        QCOMPARE(StudyQiraatRules::ashrCount(words), u"كلمتان"_s);
        QVariantList many;
        for (int w = 1; w <= 3; ++w)
            many << ashrWord(u"word"_s, w);
        QCOMPARE(StudyQiraatRules::ashrCount(many), u"٣ كلمات"_s);
        QCOMPARE(StudyQiraatRules::ashrCount({ashrWord(u"surah"_s, 0)}), QString());
    }

    void ashrReaderBadgesOnlyTheNarration()
    {
        const QVariantList sections = qiraatAshrReaderSections({ashrWord(u"two"_s, 2)});
        QCOMPARE(sections.size(), 1);
        QCOMPARE(sections[0].toMap().value(u"heading"_s).toString(), u"﴿ كلمة2 ﴾ مع ما بعدها"_s);
        QCOMPARE(sections[0].toMap().value(u"body"_s).toString(), u"(قراءة قالون) أ: نص أ\n\nب: نص ب"_s);
    }

    // Same word and description twice → one panel of two; an empty word under "·"; an empty
    // reading counted but not listed; plain digits whatever the setting.
    void plainGrouping()
    {
        const WordCardDigits eastern(true);
        const QVariantList entries{plainEntry(u"ملك"_s, u"قرأ عاصم"_s, u"مالك"_s), plainEntry(u"ملك"_s, u"قرأ نافع"_s, u"ملك"_s),
                                   plainEntry(u"ملك"_s, u"قرأ عاصم"_s, u"مَلِك"_s), plainEntry(QString(), u"وصل"_s, QString()),
                                   plainEntry(u"الصراط"_s, u"بالسين"_s, u"السراط"_s)};
        const QVariantList groups = qiraatPlainGroups(entries);
        QCOMPARE(groups.size(), 3);
        const QVariantMap first = groups[0].toMap();
        QCOMPARE(first.value(u"word"_s).toString(), u"ملك"_s);
        const QVariantList descriptions = first.value(u"descriptions"_s).toList();
        QCOMPARE(descriptions.size(), 2);
        QCOMPARE(descriptions[0].toMap().value(u"count"_s).toInt(), 2);
        QCOMPARE(descriptions[0].toMap().value(u"readings"_s).toStringList(), (QStringList{u"مالك"_s, u"مَلِك"_s}));
        const QVariantMap dot = groups[1].toMap();
        QCOMPARE(dot.value(u"word"_s).toString(), u"·"_s);
        QCOMPARE(dot.value(u"descriptions"_s).toList()[0].toMap().value(u"count"_s).toInt(), 1);
        QCOMPARE(dot.value(u"descriptions"_s).toList()[0].toMap().value(u"readings"_s).toStringList(), QStringList());
        QCOMPARE(qiraatPlainCount(groups), u"3 كلمة"_s);
        QCOMPARE(qiraatPlainCount({}), QString());
        const QVariantList sections = qiraatPlainReaderSections(groups);
        QCOMPARE(sections[0].toMap().value(u"body"_s).toString(), u"قرأ عاصم\nمالك، مَلِك\n\nقرأ نافع\nملك"_s);
    }

    // Two rules on one word are one word; three rules on two words are two; the map carries
    // the rule's page in the printed book.
    void rasmCounts_data()
    {
        QTest::addColumn<int>("surah");
        QTest::addColumn<int>("ayah");
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("words");
        QTest::newRow("two rules on one word") << 2 << 9 << 2 << 1;
        QTest::newRow("three rules on two words") << 2 << 3 << 3 << 2;
        QTest::newRow("no rule") << 2 << 4 << 0 << 0;
    }
    void rasmCounts()
    {
        QFETCH(int, surah);
        QFETCH(int, ayah);
        QFETCH(int, entries);
        QFETCH(int, words);
        const QVariantList section = settledRasmSection(loadTrayRasm(m_rasm, surah, ayah));
        QCOMPARE(section.size(), entries);
        QCOMPARE(rasmWordCount(section), words);
        QCOMPARE(StudyRasmRules::countText(section).isEmpty(), words == 0);
    }

    void rasmWordsAscendWithTheirRules()
    {
        const QVariantList section = settledRasmSection(loadTrayRasm(m_rasm, 2, 3));
        const QVariantList words = RasmInkRules::byWord(section);
        QCOMPARE(words.size(), 2);
        QCOMPARE(words[0].toMap().value(u"word"_s).toInt(), 1);
        const QVariantList rules = words[1].toMap().value(u"entries"_s).toList();
        QCOMPARE(rules.size(), 2);
        QCOMPARE(rules[0].toMap().value(u"pdfPage"_s).toInt(), 58);
        QCOMPARE(rules[1].toMap().value(u"pdfPage"_s).toInt(), 14);
    }

    // A damaged row of the asset answers no entries instead of failing the section.
    void aDamagedRasmRowIsNoEntries()
    {
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(u"\\[Rasm\\] ayah 1:1 unreadable"_s));
        const QFuture<QVariant> load = loadTrayRasm(m_rasm, 1, 1);
        QVERIFY(QTest::qWaitFor([&] { return load.isFinished(); }, 10000));
        QVERIFY(!load.isCanceled());
        QCOMPARE(load.result().toList(), QVariantList());
    }

    // An open tray moved to another ayah while its rasm loads keeps only the newer answer.
    void aTrayMovedOnKeepsTheNewerRasm()
    {
        ServiceRegistry registry;
        registry.putUnowned<RasmRepository>(m_rasm);
        StudyTrayContent content(registry);
        WordCardHost host;
        AyahTrayState tray(host, &content);
        AyahTrayInputs in;
        in.surah = 2;
        in.ayah = 3;
        in.areaSize = QSizeF(500, 900);
        tray.setInputs(in);
        in.ayah = 10;
        tray.setInputs(in);
        QTRY_VERIFY(!tray.sectionLoading(TraySection::Rasm));
        const QVariantList shown = tray.sectionValue(TraySection::Rasm).toList();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].toMap().value(u"title"_s).toString(), u"الثانية (عيّنة)"_s);
    }

    void corpusGrammarLine_data()
    {
        QTest::addColumn<QVariant>("pos");
        QTest::addColumn<QVariant>("features");
        QTest::addColumn<QString>("line");
        QTest::newRow("no features") << QVariant(u"اسم"_s) << QVariant() << u"اسم"_s;
        QTest::newRow("features begin with it") << QVariant(u"اسم"_s) << QVariant(u"اسم مجرور"_s) << u"اسم مجرور"_s;
        QTest::newRow("both") << QVariant(u"فعل"_s) << QVariant(u"ماض"_s) << u"فعل، ماض"_s;
        QTest::newRow("features alone") << QVariant() << QVariant(u"ماض"_s) << u"ماض"_s;
        QTest::newRow("neither") << QVariant() << QVariant() << QString();
    }
    void corpusGrammarLine()
    {
        QFETCH(QVariant, pos);
        QFETCH(QVariant, features);
        QFETCH(QString, line);
        QCOMPARE(sq::corpusGrammarLine(pos, features), line);
    }

    // One segment shows no segments line; no root, lemma or relation shows no chip; a relation
    // without a chapter is shown but opens nothing.
    void corpusChipsAndSegments()
    {
        const QVariantMap segment{{u"text"_s, u"بِ"_s}, {u"posAr"_s, u"حرف جر"_s}, {u"featuresAr"_s, QVariant()}};
        const QVariantMap stem{{u"text"_s, u"سْمِ"_s}, {u"posAr"_s, u"اسم"_s}, {u"featuresAr"_s, u"مجرور"_s}};
        const QVariantMap bare{{u"surah"_s, 1}, {u"ayah"_s, 1}, {u"word"_s, 2}, {u"text"_s, u"ٱللَّهِ"_s},
                               {u"segments"_s, QVariantList{stem}}, {u"relations"_s, QVariantList()}};
        QVariantMap full = bare;
        full.insert(u"root"_s, u"س م و"_s);
        full.insert(u"lemma"_s, u"اسم"_s);
        full.insert(u"segments"_s, QVariantList{segment, stem});
        full.insert(u"relations"_s, QVariantList{QVariantMap{{u"chapterId"_s, 7}, {u"relation"_s, u"مضاف إليه"_s}},
                                                 QVariantMap{{u"chapterId"_s, QVariant()}, {u"relation"_s, u"متعلق"_s}}});
        const QVariantList rows = corpusWordRows({bare, full}, {});
        QCOMPARE(rows[0].toMap().value(u"segments"_s).toString(), QString());
        QCOMPARE(rows[0].toMap().value(u"chips"_s).toList(), QVariantList());
        QCOMPARE(rows[1].toMap().value(u"segments"_s).toString(), u"بِ: حرف جر · سْمِ: اسم، مجرور"_s);
        const QVariantList chips = rows[1].toMap().value(u"chips"_s).toList();
        QCOMPARE(chips.size(), 4);
        QCOMPARE(chips[0].toMap().value(u"label"_s).toString(), u"الجذر: س م و"_s);
        QVERIFY(chips[0].toMap().value(u"tappable"_s).toBool());
        QVERIFY(!chips[1].toMap().value(u"tappable"_s).toBool());
        QCOMPARE(chips[2].toMap().value(u"chapterId"_s).toInt(), 7);
        QVERIFY(chips[2].toMap().value(u"tappable"_s).toBool());
        QVERIFY(!chips[3].toMap().value(u"tappable"_s).toBool());
        QVERIFY(!StudyCorpusRules::openChapter(nullptr, chips[3].toMap().value(u"chapterId"_s).toInt()));
    }

    // Through the printed page's map of the numberings: a Hafs ayah that is one ayah of the
    // edition is printed at its edition place; one the edition joins to its neighbour is typed.
    void corpusPrintedPlaces_data()
    {
        QTest::addColumn<int>("surah");
        QTest::addColumn<int>("hafsAyah");
        QTest::addColumn<int>("editionAyah");
        QTest::newRow("one to one") << 114 << 2 << 2;
        QTest::newRow("joined in the edition") << 2 << 197 << -1;
    }
    void corpusPrintedPlaces()
    {
        QFETCH(int, surah);
        QFETCH(int, hafsAyah);
        QFETCH(int, editionAyah);
        const QVariantMap word{{u"surah"_s, surah}, {u"ayah"_s, hafsAyah}, {u"word"_s, 1}, {u"text"_s, u"كلمة"_s}};
        const QVariantMap shown = StudyCorpusRules::rows({word}).value(0).toMap();
        QCOMPARE(shown.value(u"ayah"_s).toInt(), editionAyah);
        QCOMPARE(shown.value(u"word"_s).toInt() > 0, editionAyah > 0);
    }
};

QTEST_MAIN(TstStudyWordCards)
#include "tst_study_word_cards.moc"
