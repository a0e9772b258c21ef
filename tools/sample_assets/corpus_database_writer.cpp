// The sample corpus database "quran_corpus.db" (Brotli), in Hafs numbering. No morphology
// corpus exists to copy, so every field is gathered mechanically from the Uthmani text and
// says so: every word of every Hafs ayah (split as the word asset splits it) with its lemma
// (the word without marks) and a root key (the lemma's first three letters after the article,
// followed by " (عيّنة)") counted over its real places; the part of speech "عيّنة", the
// features and the one segment "عيّنة: غير محلَّل"; a short list of names found by their
// exact mark-free spelling; and three "chapters" that are only positions in the ayah (first,
// last, between), each word under one of them by one relation. No English gloss.

#include "tools/sample_assets/sample_sqlite.h"
#include "tools/sample_assets/study_sample_text.h"

#include "core/compression/compression.h"

#include <QtCore/QHash>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QMap>
#include <QtCore/QSet>

namespace sq::sample_assets {

using namespace Qt::StringLiterals;

namespace {

const QString kUnanalysed = u"عيّنة: غير محلَّل"_s;

// The letters of a word: its marks, tatweel and small letters dropped.
QString corpusLemma(const QString& word)
{
    QString out;
    for (const QChar c : word) {
        if (c.category() == QChar::Letter_Other)
            out += c;
    }
    return out;
}

// The first three letters after the article; empty for a word without letters.
QString corpusRootLetters(const QString& lemma)
{
    QString body = lemma;
    for (const QString& article : {u"ٱل"_s, u"ال"_s}) {
        if (body.startsWith(article) && body.size() > article.size() + 1) {
            body = body.mid(article.size());
            break;
        }
    }
    return body.left(3);
}

// Proper names, by the spelling of their letters in the text; one that the text never spells
// so alone is left out.
const QStringList& corpusNameSpellings()
{
    static const QStringList names{u"موسى"_s,  u"عيسى"_s, u"إبرهيم"_s, u"نوح"_s,    u"يوسف"_s,
                                   u"داود"_s,  u"سليمن"_s, u"مريم"_s,  u"هرون"_s,   u"لوط"_s,
                                   u"يعقوب"_s, u"إسمعيل"_s, u"فرعون"_s, u"محمد"_s};
    return names;
}

struct CorpusChapter
{
    int id;
    QString position;
};

const QList<CorpusChapter>& corpusChapters()
{
    static const QList<CorpusChapter> chapters{
        {1, u"أول كلمة في الآية"_s}, {2, u"آخر كلمة في الآية"_s}, {3, u"كلمة في وسط الآية"_s}};
    return chapters;
}

int chapterOfPosition(int word, int count)
{
    if (word == 1)
        return 1;
    return word == count ? 2 : 3;
}

QString corpusSegments(const QString& word)
{
    const QJsonArray segments{QJsonObject{{u"text"_s, word}, {u"pos_ar"_s, kSampleField}, {u"features_ar"_s, kUnanalysed}}};
    return QString::fromUtf8(QJsonDocument(segments).toJson(QJsonDocument::Compact));
}

struct PlaceCount
{
    int words = 0;
    QSet<std::pair<int, int>> ayahs;
    QSet<int> surahs;

    void add(int surah, int ayah)
    {
        ++words;
        ayahs.insert({surah, ayah});
        surahs.insert(surah);
    }
};

} // namespace

void writeCorpusDatabase(AssetBuild& build, const OutputFolder& out)
{
    const StudySources& sources = StudySources::of(build);
    SampleSqlite db(u"quran_corpus.db"_s);
    db.exec("CREATE TABLE words (surah INTEGER NOT NULL, ayah INTEGER NOT NULL, word INTEGER NOT NULL, text TEXT NOT NULL, "
            "pos_ar TEXT, root TEXT, lemma TEXT, features_ar TEXT, segments TEXT, gloss_en TEXT)");
    db.exec("CREATE TABLE root_places (surah INTEGER NOT NULL, ayah INTEGER NOT NULL, word INTEGER NOT NULL, "
            "root TEXT NOT NULL)");
    db.exec("CREATE TABLE nahw_places (surah INTEGER NOT NULL, ayah INTEGER NOT NULL, word INTEGER NOT NULL, "
            "chapter_id INTEGER NOT NULL)");
    db.exec("CREATE TABLE word_relations (surah INTEGER NOT NULL, ayah INTEGER NOT NULL, word INTEGER NOT NULL, "
            "relation_ar TEXT NOT NULL, chapter_id INTEGER, part TEXT)");
    db.exec("CREATE TABLE name_places (surah INTEGER NOT NULL, ayah INTEGER NOT NULL, word INTEGER NOT NULL, "
            "name_id INTEGER NOT NULL)");
    SampleSqlite::Statement word(db, "INSERT INTO words VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, NULL)");
    SampleSqlite::Statement rootPlace(db, "INSERT INTO root_places VALUES (?, ?, ?, ?)");
    SampleSqlite::Statement nahwPlace(db, "INSERT INTO nahw_places VALUES (?, ?, ?, ?)");
    SampleSqlite::Statement relation(db, "INSERT INTO word_relations VALUES (?, ?, ?, ?, ?, NULL)");
    SampleSqlite::Statement namePlace(db, "INSERT INTO name_places VALUES (?, ?, ?, ?)");

    QMap<QString, PlaceCount> roots;               // by root key, in key order
    QHash<QString, QMap<QString, int>> formsOfRoot; // root key → lemma → words
    QHash<int, PlaceCount> chapters;
    QHash<QString, PlaceCount> names;
    QHash<QString, int> nameIds;
    for (qsizetype i = 0; i < corpusNameSpellings().size(); ++i)
        nameIds.insert(corpusNameSpellings()[i], int(i) + 1);

    for (int s = 1; s <= 114; ++s) {
        for (int a = 1; a <= sources.ayahCount(s); ++a) {
            const QStringList& texts = sources.wordsOf(s, a);
            for (int w = 1; w <= texts.size(); ++w) {
                const QString& text = texts[w - 1];
                const QString lemma = corpusLemma(text);
                const QString letters = corpusRootLetters(lemma);
                const QVariant root = letters.isEmpty() ? QVariant() : QVariant(letters + u" (عيّنة)"_s);
                word.insert({s, a, w, text, kSampleField, root, lemma.isEmpty() ? QVariant() : QVariant(lemma), kUnanalysed,
                             corpusSegments(text)});
                if (!letters.isEmpty()) {
                    const QString key = root.toString();
                    rootPlace.insert({s, a, w, key});
                    roots[key].add(s, a);
                    ++formsOfRoot[key][lemma];
                }
                const CorpusChapter& chapter = corpusChapters()[chapterOfPosition(w, int(texts.size())) - 1];
                nahwPlace.insert({s, a, w, chapter.id});
                relation.insert({s, a, w, sampleText(chapter.position), chapter.id});
                chapters[chapter.id].add(s, a);
                if (const auto id = nameIds.constFind(lemma); id != nameIds.cend()) {
                    namePlace.insert({s, a, w, *id});
                    names[lemma].add(s, a);
                }
            }
        }
    }

    db.exec("CREATE TABLE roots (root TEXT PRIMARY KEY, letter TEXT NOT NULL, occurrences INTEGER NOT NULL, "
            "ayahs INTEGER NOT NULL, surahs INTEGER NOT NULL)");
    db.exec("CREATE TABLE root_forms (root TEXT NOT NULL, form TEXT NOT NULL, occurrences INTEGER NOT NULL)");
    SampleSqlite::Statement rootRow(db, "INSERT INTO roots VALUES (?, ?, ?, ?, ?)");
    SampleSqlite::Statement formRow(db, "INSERT INTO root_forms VALUES (?, ?, ?)");
    for (auto it = roots.cbegin(); it != roots.cend(); ++it) {
        rootRow.insert({it.key(), it.key().left(1), it->words, int(it->ayahs.size()), int(it->surahs.size())});
        const QMap<QString, int>& forms = formsOfRoot[it.key()];
        for (auto form = forms.cbegin(); form != forms.cend(); ++form)
            formRow.insert({it.key(), form.key(), *form});
    }

    db.exec("CREATE TABLE names (id INTEGER PRIMARY KEY, name TEXT NOT NULL, description TEXT, "
            "occurrences INTEGER NOT NULL, ayahs INTEGER NOT NULL, sort INTEGER NOT NULL)");
    SampleSqlite::Statement nameRow(db, "INSERT INTO names VALUES (?, ?, ?, ?, ?, ?)");
    for (const QString& name : corpusNameSpellings()) {
        const auto found = names.constFind(name);
        if (found == names.cend())
            continue;
        const int id = nameIds.value(name);
        nameRow.insert({id, name, sampleText(u"مواضع الكلمة بهذا الرسم"_s), found->words, int(found->ayahs.size()), id});
    }

    db.exec("CREATE TABLE nahw_chapters (id INTEGER PRIMARY KEY, title TEXT NOT NULL, definition TEXT, explanation TEXT, "
            "occurrences INTEGER NOT NULL, sort INTEGER NOT NULL)");
    SampleSqlite::Statement chapterRow(db, "INSERT INTO nahw_chapters VALUES (?, ?, ?, ?, ?, ?)");
    for (const CorpusChapter& chapter : corpusChapters()) {
        chapterRow.insert({chapter.id, sampleTitle(chapter.position), sampleText(chapter.position),
                           sampleText(u"مواضع جُمعت آليًا من ترتيب الكلمات في الآية، لا من كتاب في النحو."_s),
                           chapters.value(chapter.id).words, chapter.id});
    }

    for (const char* sql : {"CREATE INDEX words_by_ayah ON words (surah, ayah, word)",
                            "CREATE INDEX root_places_by_root ON root_places (root, surah, ayah, word)",
                            "CREATE INDEX nahw_places_by_chapter ON nahw_places (chapter_id, surah, ayah, word)",
                            "CREATE INDEX name_places_by_name ON name_places (name_id, surah, ayah, word)",
                            "CREATE INDEX relations_by_ayah ON word_relations (surah, ayah)",
                            "CREATE INDEX roots_by_letter ON roots (letter, root)",
                            "CREATE INDEX forms_by_root ON root_forms (root)"})
        db.exec(sql);
    out.write(QString::fromLatin1(kCorpusDatabaseKey) + u".br"_s, brotliCompress(db.finish(), kStudyBrotliQuality));
}

} // namespace sq::sample_assets
