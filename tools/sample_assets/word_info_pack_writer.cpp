// The sample word-info pack the content service serves: "vererivoru/word_info/word_info_v1.db.br"
// (Brotli) and its catalogue. Every printed word of the word asset with its key in the edition
// and its Hafs place. The card says "Qalun reads it otherwise" beside a Hafs text, and the
// sample edition spells every word as quran-json's Hafs text does, so no word has one. No
// per-word meaning, i'rab or sarf source exists, so each text is mechanical and says it is a
// sample: the meaning is the whole ayah's English translation, the i'rab the word's place, the
// sarf the letter count of the Hafs word.
// Texts are stored once; a few words have no text of a kind and one names a text that is not
// there, as the pack's readers must expect.

#include "tools/sample_assets/sample_sqlite.h"
#include "tools/sample_assets/served_tree.h"
#include "tools/sample_assets/study_sample_text.h"

#include "core/compression/compression.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QHash>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

namespace sq::sample_assets {

using namespace Qt::StringLiterals;

namespace {

inline constexpr char kWordInfoFile[] = "word_info_v1.db.br";
// Words without a text of a kind, every so many; the id that names no text.
constexpr int kNoMeaningEvery = 211;
constexpr int kNoSarfEvery = 307;
constexpr qint64 kDanglingTextId = 999999;

int letterCount(const QString& word)
{
    int letters = 0;
    for (const QChar c : word)
        letters += c.category() == QChar::Letter_Other ? 1 : 0;
    return letters;
}

class PackTexts
{
public:
    explicit PackTexts(SampleSqlite& db)
        : m_row(db, "INSERT INTO texts VALUES (?, ?)")
    {
    }
    qint64 idOf(const QString& text)
    {
        const auto known = m_ids.constFind(text);
        if (known != m_ids.cend())
            return *known;
        const qint64 id = m_ids.size() + 1;
        m_ids.insert(text, id);
        m_row.insert({id, text});
        return id;
    }

private:
    SampleSqlite::Statement m_row;
    QHash<QString, qint64> m_ids;
};

} // namespace

void writeWordInfoPack(AssetBuild& build, const OutputFolder& out)
{
    const StudySources& sources = StudySources::of(build);
    SampleSqlite db(u"word_info.db"_s);
    db.exec("CREATE TABLE texts (id INTEGER PRIMARY KEY, text TEXT NOT NULL)");
    db.exec("CREATE TABLE words (surah INTEGER NOT NULL, ayah INTEGER NOT NULL, word INTEGER NOT NULL, "
            "hafs_ayah INTEGER NOT NULL, hafs_word INTEGER NOT NULL, hafs_text TEXT, meaning INTEGER, irab INTEGER, "
            "sarf INTEGER)");
    PackTexts texts(db);
    SampleSqlite::Statement row(db, "INSERT INTO words VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    int n = 0;
    bool dangling = false;
    for (const PageLayout& page : build.layout.pages) {
        for (const PrintedItem& item : page.items) {
            if (item.kind != ItemKind::Word)
                continue;
            ++n;
            if (item.hafsAyah < 1 || item.hafsWord < 1) {
                row.insert({item.surah, item.ayah, item.word, 0, 0, QVariant(), QVariant(), QVariant(), QVariant()});
                continue;
            }
            const QStringList& hafsWords = sources.wordsOf(item.surah, item.hafsAyah);
            const QString hafs = hafsWords.value(item.hafsWord - 1);
            const QVariant meaning = n % kNoMeaningEvery == 0
                ? QVariant()
                : QVariant(texts.idOf(sampleText(u"ترجمة الآية كاملة: "_s + sources.translation(item.surah, item.hafsAyah))));
            QVariant irab = texts.idOf(sampleText(u"الكلمة %1 من %2 في الآية %3 من سورة %4 (حفص)"_s.arg(item.hafsWord)
                                                      .arg(hafsWords.size())
                                                      .arg(item.hafsAyah)
                                                      .arg(item.surah)));
            // One word names an i'rab the texts do not hold.
            if (!dangling && item.surah == 2) {
                irab = kDanglingTextId;
                dangling = true;
            }
            const QVariant sarf = n % kNoSarfEvery == 0
                ? QVariant()
                : QVariant(texts.idOf(sampleText(u"عدد حروفها %1"_s.arg(letterCount(hafs)))));
            row.insert({item.surah, item.ayah, item.word, item.hafsAyah, item.hafsWord, QVariant(), meaning, irab, sarf});
        }
    }
    db.exec("CREATE UNIQUE INDEX words_by_key ON words (surah, ayah, word)");
    const QByteArray compressed = brotliCompress(db.finish(), kStudyBrotliQuality);
    const QJsonObject catalogue{{u"version"_s, 1},
                                {u"file"_s, QString::fromLatin1(kWordInfoFile)},
                                {u"bytes"_s, double(compressed.size())},
                                {u"sha256"_s, QString::fromLatin1(QCryptographicHash::hash(compressed, QCryptographicHash::Sha256).toHex())},
                                {u"sample"_s, true}};
    out.write(servedPath(kContentService, u"vererivoru/word_info/"_s + QString::fromLatin1(kWordInfoFile)), compressed);
    out.write(servedPath(kContentService, u"vererivoru/word_info/catalog.json"_s),
              QJsonDocument(catalogue).toJson(QJsonDocument::Compact));
}

} // namespace sq::sample_assets
