// The sample sayings pack the content service serves: "vererivoru/sayings/sayings_v1.db.br"
// (Brotli) and its catalogue. No transmitted report may be made up, so nothing in it is one:
// every Hafs ayah has one section whose title quotes the ayah's first words as the real text
// spells them (with its number, as the pack's titles do), and one "saying" that says it is
// none and restates the ayah's English translation, with two notes: a footnote naming the
// translation and a commentary giving the ayah's page and juz. Every fortieth ayah carries a
// second section restating its word count; the sayings of 12:4 (numbered alike in both
// readings) run through the section ids n, n, n + 2, n, so that a section that comes back
// starts a section of its own.

#include "tools/sample_assets/sample_sqlite.h"
#include "tools/sample_assets/served_tree.h"
#include "tools/sample_assets/study_sample_text.h"

#include "core/compression/compression.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

namespace sq::sample_assets {

using namespace Qt::StringLiterals;

namespace {

inline constexpr char kSayingsFile[] = "sayings_v1.db.br";
constexpr int kSecondSectionEvery = 40;
constexpr int kTitleWords = 4;
// The Hafs ayah whose sayings come back to their first section.
constexpr HafsAyah kReturningAyah{12, 4};

QString easternDigits(int n)
{
    QString digits = QString::number(n);
    for (QChar& c : digits)
        c = QChar(0x0660 + c.digitValue());
    return digits;
}

// "﴿first words (n)﴾ (عيّنة)" of a run of the ayah's words.
QString sectionTitle(const QStringList& words, int ayah)
{
    return sampleTitle(u"\uFD3F"_s + words.join(u' ') + u" ("_s + easternDigits(ayah) + u")\uFD3E"_s);
}

int juzOf(const RiwayaLists& lists, int ayahId)
{
    int juz = 0;
    while (juz < lists.juzs.size() && lists.juzs.at(juz) <= ayahId)
        ++juz;
    return qMax(1, juz);
}

class SayingsRows
{
public:
    explicit SayingsRows(SampleSqlite& db)
        : m_section(db, "INSERT INTO saying_sections VALUES (?, ?, ?)")
        , m_saying(db, "INSERT INTO sayings VALUES (?, ?, ?)")
        , m_link(db, "INSERT INTO sayings_by_ayah VALUES (?, ?, ?)")
        , m_note(db, "INSERT INTO saying_notes VALUES (?, ?, ?, ?)")
    {
    }
    void section(qint64 id, const QString& title) { m_section.insert({id, title, u"عيّنة تجريبية"_s}); }
    // A saying of the section at the ayah, its two notes after it.
    void saying(qint64 section, const HafsAyah& at, const QString& body, const QString& commentary)
    {
        const qint64 id = ++m_sayings;
        m_saying.insert({id, sampleText(u"ليست رواية، "_s + body + u" [^1]"_s), section});
        m_link.insert({id, at.surah, at.ayah});
        m_note.insert({id, 1, u"footnote"_s, sampleText(u"الترجمة الإنجليزية Saheeh International كما في quran-json."_s)});
        m_note.insert({id, 2, u"commentary"_s, commentary});
    }
    qint64 count() const { return m_sayings; }

private:
    SampleSqlite::Statement m_section;
    SampleSqlite::Statement m_saying;
    SampleSqlite::Statement m_link;
    SampleSqlite::Statement m_note;
    qint64 m_sayings = 0;
};

} // namespace

void writeSayingsPack(AssetBuild& build, const OutputFolder& out)
{
    const StudySources& sources = StudySources::of(build);
    QList<HafsAyah> ayahs;
    QList<QStringList> ayahWords;
    sources.everyAyah(ayahs, ayahWords);

    SampleSqlite db(u"sayings.db"_s);
    db.exec("CREATE TABLE saying_sections (id INTEGER PRIMARY KEY, title TEXT, kind TEXT)");
    db.exec("CREATE TABLE sayings (id INTEGER PRIMARY KEY, text TEXT NOT NULL, section_id INTEGER NOT NULL)");
    db.exec("CREATE TABLE sayings_by_ayah (saying_id INTEGER NOT NULL, surah INTEGER NOT NULL, ayah INTEGER NOT NULL)");
    db.exec("CREATE TABLE saying_notes (saying_id INTEGER NOT NULL, n INTEGER NOT NULL, kind TEXT, text TEXT NOT NULL)");
    SayingsRows rows(db);
    qint64 nextSection = 1;
    for (qsizetype k = 0; k < ayahs.size(); ++k) {
        const HafsAyah at = ayahs.at(k);
        const QStringList& words = ayahWords.at(k);
        const int ayahId = build.hafsLists.ayahIdOf(at.surah, at.ayah);
        const QString commentary = sampleText(u"الآية في الصفحة %1 من الجزء %2 (حفص)."_s
                                                  .arg(build.hafsLists.pageOfAyahId(ayahId))
                                                  .arg(juzOf(build.hafsLists, ayahId)));
        const QString translation = u"ترجمة الآية: "_s + sources.translation(at.surah, at.ayah);
        const QString wordCount = u"عدد كلمات الآية: %1"_s.arg(words.size());
        const qint64 first = nextSection++;
        rows.section(first, sectionTitle(words.mid(0, kTitleWords), at.ayah));
        rows.saying(first, at, translation, commentary);
        const bool returning = at == kReturningAyah;
        if (!returning && k % kSecondSectionEvery != kSecondSectionEvery - 1)
            continue;
        // The returning ayah's second section skips an id, as the pack's ids may.
        const qint64 second = returning ? ++nextSection : nextSection;
        ++nextSection;
        rows.section(second, sectionTitle(words.mid(qMax(0, int(words.size()) - kTitleWords)), at.ayah));
        if (returning) {
            rows.saying(first, at, wordCount, commentary);
            rows.saying(second, at, wordCount, commentary);
            rows.saying(first, at, u"الآية %1 من سورة %2 (حفص)"_s.arg(at.ayah).arg(at.surah), commentary);
        } else {
            rows.saying(second, at, wordCount, commentary);
        }
    }
    db.exec("CREATE INDEX sayings_by_place ON sayings_by_ayah (surah, ayah)");
    db.exec("CREATE INDEX saying_notes_by_saying ON saying_notes (saying_id, n)");
    const qint64 sayings = rows.count();
    const QByteArray compressed = brotliCompress(db.finish(), kStudyBrotliQuality);
    const QJsonObject catalogue{
        {u"version"_s, 1},
        {u"file"_s, QString::fromLatin1(kSayingsFile)},
        {u"bytes"_s, double(compressed.size())},
        {u"sha256"_s, QString::fromLatin1(QCryptographicHash::hash(compressed, QCryptographicHash::Sha256).toHex())},
        {u"sayings"_s, double(sayings)},
        {u"ayahs"_s, double(ayahs.size())},
        {u"sample"_s, true}};
    out.write(servedPath(kContentService, u"vererivoru/sayings/"_s + QString::fromLatin1(kSayingsFile)), compressed);
    out.write(servedPath(kContentService, u"vererivoru/sayings/catalog.json"_s),
              QJsonDocument(catalogue).toJson(QJsonDocument::Compact));
}

} // namespace sq::sample_assets
