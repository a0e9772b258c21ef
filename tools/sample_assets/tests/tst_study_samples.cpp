// The sample study set as scripts/test builds it (SQ_SAMPLE_ASSET_DIR), read back: each
// database passes SQLite's integrity check and has the columns and types its readers need,
// each JSON asset has its shape, every key names an ayah (or a printed word) in its own
// numbering, every derived text carries the sample label, and the note pictures the database
// names are served by the sample server and decode.

#include "core/compression/compression.h"
#include "tools/sample_assets/output_folder.h"
#include "tools/sample_assets/qalun_text.h"
#include "tools/sample_assets/sources.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImageReader>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtTest/QtTest>

#include <sqlite3.h>

using namespace sq;
using namespace sq::sample_assets;

namespace {

// Five characters long, counting the shadda. checkTable() compares exactly that many characters in
// SQL, so a label of another length needs that query changed too.
const QString kLabel = QStringLiteral("عيّنة");

// Gives an empty array when the file can't be opened. The unpacking and parsing that follow then
// yield nothing, and the checks on the contents fail.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The ayah counts of both numberings, from the same sources the builder reads.
struct Numbering
{
    // Number of ayahs, with surah n at index n - 1.
    QList<int> hafs;             // per surah
    // The inner list's size is the surah's ayah count in Qalun numbering, and its values are word
    // counts, with ayah n at index n - 1.
    QList<QList<int>> qalunWords; // per surah, per ayah: the printed words
};

// Built on the first call and kept for the run, since the checks below ask it about thousands of
// places. The Hafs text serves twice: for its own counts, and as the base from which the Qalun
// text is built with the riwaya lists.
const Numbering& numbering()
{
    static const Numbering n = [] {
        const SourcePaths sources = SourcePaths::defaults();
        const QList<HafsSurah> hafs = readHafsText(sources.quranJson());
        Numbering out;
        for (const HafsSurah& s : hafs)
            out.hafs << int(s.ayahs.size());
        const QalunText text = buildQalunText(hafs, readRiwayaLists(sources.quranMetaLists(QStringLiteral("Qalun"))));
        for (const QalunSurah& s : text.surahs) {
            QList<int> words;
            for (const QalunAyah& a : s.ayahs)
                words << int(a.words.size());
            out.qalunWords << words;
        }
        return out;
    }();
    return n;
}

// The surah is tested before it is used as an index. Callers rely on 0 being refused, because a
// missing JSON value, a NULL column and a malformed key all read as 0.
bool isHafsAyah(qint64 surah, qint64 ayah)
{
    return surah >= 1 && surah <= 114 && ayah >= 1 && ayah <= numbering().hafs[surah - 1];
}

// The same surah and ayah can exist in one numbering and not in the other, so each asset has to be
// checked with the function for its own numbering.
bool isQalunAyah(qint64 surah, qint64 ayah)
{
    return surah >= 1 && surah <= 114 && ayah >= 1 && ayah <= numbering().qalunWords[surah - 1].size();
}

// The ayah is tested first, which keeps both indexes in range. Words count from 1, so the last
// valid word equals the ayah's word count.
bool isQalunWord(qint64 surah, qint64 ayah, qint64 word)
{
    return isQalunAyah(surah, ayah) && word >= 1 && word <= numbering().qalunWords[surah - 1][ayah - 1];
}

// "s:a" in decimal digits.
std::pair<int, int> keyPlace(const QString& key)
{
    // \"2:255\" gives {2, 255}. Anything else, such as \"2:\" or \"2:255:1\", gives {0, 0}, which
    // the place checks refuse, so callers needn't test for a bad key themselves.
    static const QRegularExpression pattern(QStringLiteral("^([0-9]+):([0-9]+)$"));
    const QRegularExpressionMatch m = pattern.match(key);
    return m.hasMatch() ? std::pair{m.captured(1).toInt(), m.captured(2).toInt()} : std::pair{0, 0};
}

// A read-only connection to one unpacked database. It owns the handle and closes it when
// destroyed, which is why checkTable() takes it by reference.
class SqliteFile
{
public:
    explicit SqliteFile(const QString& path)
    {
        // A failed open isn't reported here. It comes out in the first query, which then returns
        // an error row.
        sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY, nullptr);
    }
    // SQLite closes a handle only when its statements are finalized, which rows() does before it
    // returns.
    ~SqliteFile() { sqlite3_close(m_db); }
    // Each row as text values, NULL as a null QString; the first column of typeof() queries.
    QList<QVariantList> rows(const QString& sql) const
    {
        // Runs one statement and collects all its rows in memory, so the caller holds nothing of
        // SQLite's afterwards.
        QList<QVariantList> out;
        sqlite3_stmt* statement = nullptr;
        // An SQL error comes back as one row with one text cell. Compared with an expected value
        // such as \"ok\", it makes the test fail with SQLite's own message in the output.
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK)
            return {{QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(m_db))}};
        while (sqlite3_step(statement) == SQLITE_ROW) {
            QVariantList row;
            for (int c = 0; c < sqlite3_column_count(statement); ++c) {
                // Integers stay qint64 and NULL becomes an invalid QVariant, which reads as 0 or
                // as an empty string. Other values are fetched as text.
                switch (sqlite3_column_type(statement, c)) {
                case SQLITE_NULL: row << QVariant(); break;
                case SQLITE_INTEGER: row << qint64(sqlite3_column_int64(statement, c)); break;
                default:
                    row << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, c)));
                }
            }
            out << row;
        }
        sqlite3_finalize(statement);
        return out;
    }

private:
    sqlite3* m_db = nullptr;
};

// Column kinds: required integer, integer or null, required text, text or null.
enum Kind { Int, IntOrNull, Text, TextOrNull };

// What a reader expects of one column. The kind is held against the stored values, not against the
// declared type.
struct Column
{
    const char* name;
    Kind kind;
    // When set, each value that isn't NULL must begin with the sample label. Left off for columns
    // that hold keys, links or lists, and for texts that aren't checked for a label.
    bool derived = false; // a sample text: it carries the label
};

} // namespace

class TstStudySamples : public QObject
{
    Q_OBJECT

    QString m_root;
    // Holds the unpacked databases for the life of the test object and deletes them with it.
    QTemporaryDir m_scratch;

    QString asset(const QString& key) const { return m_root + u'/' + key; }
    // Unpacks a database from its .br or .gz asset into the scratch folder, because SQLite needs a
    // plain file to open. Returns an empty path when the target can't be written.
    QString unpackDatabase(const QString& name, bool brotli)
    {
        const QString target = m_scratch.filePath(name);
        // More than one test reads the study database, so a copy that is already there is used
        // again.
        if (!QFileInfo::exists(target)) {
            const QByteArray packed = readAll(asset(QStringLiteral("assets/data/") + name + (brotli ? ".br" : ".gz")));
            // Declared inside this block so that the file is flushed and closed before the path is
            // returned and SQLite opens it.
            QFile out(target);
            if (!out.open(QIODevice::WriteOnly))
                return {};
            out.write(brotli ? unbrotli(packed, 1LL << 30) : gunzip(packed, 1LL << 30));
        }
        return target;
    }

    // Checks one table in steps: it exists and has rows, each expected column is present with
    // values of the allowed types, derived texts carry the label, and each pair of columns in
    // hafsPlaces names a Hafs ayah. A failed check returns from this helper only, so the test is
    // marked failed but its caller goes on to the next table.
    void checkTable(const SqliteFile& db, const QString& table, const QList<Column>& columns,
                    const QList<std::pair<const char*, const char*>>& hafsPlaces)
    {
        QSet<QString> present;
        // Cell 1 of a table_info row is the column's name. A table that doesn't exist gives no
        // rows, which the next check reports.
        for (const QVariantList& row : db.rows(QStringLiteral("PRAGMA table_info(%1)").arg(table)))
            present.insert(row.value(1).toString());
        QVERIFY2(!present.isEmpty(), qPrintable(table));
        // Rows are required because the checks below pass over an empty table without testing
        // anything.
        const QList<QVariantList> count = db.rows(QStringLiteral("SELECT count(*) FROM %1").arg(table));
        QVERIFY2(count.value(0).value(0).toLongLong() > 0, qPrintable(table + QStringLiteral(" is empty")));
        for (const Column& column : columns) {
            const QString name = QString::fromLatin1(column.name);
            QVERIFY2(present.contains(name), qPrintable(table + u'.' + name));
            // SQLite can store a value of any type in an ordinary column, so the test asks
            // typeof() for the types really present. An IntOrNull column may show \"integer\" and
            // \"null\"; one text value in it fails the check.
            QStringList allowed{column.kind == Int || column.kind == IntOrNull ? QStringLiteral("integer")
                                                                               : QStringLiteral("text")};
            if (column.kind == IntOrNull || column.kind == TextOrNull)
                allowed << QStringLiteral("null");
            for (const QVariantList& row :
                 db.rows(QStringLiteral("SELECT DISTINCT typeof(%1) FROM %2").arg(name, table)))
                QVERIFY2(allowed.contains(row.value(0).toString()),
                         qPrintable(table + u'.' + name + QStringLiteral(" holds ") + row.value(0).toString()));
            if (column.derived) {
                // Looks for texts whose first five characters aren't the label. NULLs are left
                // out, since whether they are allowed was settled by the type check. The first
                // text found goes into the failure message.
                const QList<QVariantList> bare = db.rows(
                    QStringLiteral("SELECT %1 FROM %2 WHERE %1 IS NOT NULL AND substr(%1, 1, 5) <> '%3'")
                        .arg(name, table, kLabel));
                QVERIFY2(bare.isEmpty(), qPrintable(table + u'.' + name + QStringLiteral(": ") + bare.value(0).value(0).toString()));
            }
        }
        // Each pair names a surah column and an ayah column. A table that stores a range passes
        // two pairs, one for each end. NULL reads as 0 and is refused.
        for (const auto& [surah, ayah] : hafsPlaces) {
            for (const QVariantList& row : db.rows(QStringLiteral("SELECT %1, %2 FROM %3").arg(surah, ayah, table)))
                QVERIFY2(isHafsAyah(row.value(0).toLongLong(), row.value(1).toLongLong()),
                         qPrintable(table + QStringLiteral(" names no Hafs ayah: ") + row.value(0).toString() + u':'
                                    + row.value(1).toString()));
        }
    }

private slots:
    void initTestCase()
    {
        m_root = qEnvironmentVariable("SQ_SAMPLE_ASSET_DIR");
        // The packed study database stands for the whole set: without it, all tests in this class
        // are skipped.
        if (m_root.isEmpty() || !QFileInfo::exists(asset(QStringLiteral("assets/data/vererivoru_data.db.br"))))
            QSKIP("sample assets not built (scripts/test builds them)");
    }

    void markerSaysTheStudyDataIsTheSample()
    {
        const QJsonObject marker = QJsonDocument::fromJson(readAll(asset(QStringLiteral("assets/data/study_sample.json")))).object();
        QCOMPARE(marker.value(QStringLiteral("sample")).toBool(), true);
    }

    void translationHasEveryHafsAyah()
    {
        const QJsonObject doc =
            QJsonDocument::fromJson(readAll(asset(QStringLiteral("assets/data/quran_translation_en.json")))).object();
        // Also catches a missing or broken file, which parses to an empty object with no name.
        QVERIFY(!doc.value(QStringLiteral("meta")).toObject().value(QStringLiteral("name")).toString().isEmpty());
        const QJsonArray ayahs = doc.value(QStringLiteral("ayahs")).toArray();
        QCOMPARE(ayahs.size(), 6236);
        for (const QJsonValue& ayah : ayahs) {
            const QJsonObject o = ayah.toObject();
            QVERIFY(isHafsAyah(o.value(QStringLiteral("s")).toInt(), o.value(QStringLiteral("a")).toInt()));
            QVERIFY(!o.value(QStringLiteral("t")).toString().trimmed().isEmpty());
        }
    }

    // Goes through the study database table by table. Most of the work is in the column lists:
    // they record what the readers need, so a changed column has to be changed here as well.
    void studyDatabaseReadsBack()
    {
        const QString path = unpackDatabase(QStringLiteral("vererivoru_data.db"), true);
        const SqliteFile db(path);
        // SQLite answers with the single row \"ok\" when it finds no damage, and otherwise with a
        // description of it.
        QCOMPARE(db.rows(QStringLiteral("PRAGMA integrity_check")).value(0).value(0).toString(), QStringLiteral("ok"));
        checkTable(db, QStringLiteral("surah_info"),
                   {{"surah", Int}, {"revelation_type", TextOrNull}, {"revelation_order", IntOrNull},
                    {"introduction", TextOrNull, true}, {"names", TextOrNull, true}, {"purposes", TextOrNull, true},
                    {"topics", TextOrNull, true}, {"virtues", TextOrNull, true}, {"prophet_guidance", TextOrNull, true}},
                   {});
        // Surah 103 must have no row, so the sample keeps the case of a surah without information.
        QCOMPARE(db.rows(QStringLiteral("SELECT count(*) FROM surah_info WHERE surah = 103")).value(0).value(0).toLongLong(), 0);
        checkTable(db, QStringLiteral("asbab_books"),
                   {{"book_id", Int}, {"title", Text, true}, {"author", Text, true}, {"death_year", IntOrNull}, {"sort", Int}}, {});
        // The range is given as two pairs, so its first and its last ayah must both exist in the
        // surah.
        checkTable(db, QStringLiteral("asbab_entries"),
                   {{"id", Int}, {"book_id", Int}, {"surah", Int}, {"ayah_from", Int}, {"ayah_to", Int}, {"text", TextOrNull, true}},
                   {{"surah", "ayah_from"}, {"surah", "ayah_to"}});
        for (const char* table : {"mutashabihat", "ahkam", "waqafat", "topic_notes", "balagha"}) {
            // Two of the note tables add a suffix to the base name: ahkam becomes ahkam_notes,
            // while waqafat and topic_notes stay as they are. The link table below uses the base
            // name for all five, as in ahkam_by_ayah and topic_notes_by_ayah.
            const QString notes = QString::fromLatin1(table) + (QLatin1String(table) == QLatin1String("mutashabihat")
                                                                     || QLatin1String(table) == QLatin1String("ahkam")
                                                                 ? QStringLiteral("_notes")
                                                                 : QString());
            // The columns shared by the five note tables; the conditions below add those that only
            // some of them have.
            QList<Column> columns{{"id", Int}, {"note_text", TextOrNull, true}, {"media", TextOrNull}};
            if (notes == QLatin1String("ahkam_notes"))
                columns << Column{"author", TextOrNull, true} << Column{"ayahs_ref", TextOrNull};
            if (notes == QLatin1String("mutashabihat_notes"))
                columns << Column{"ayahs_ref", TextOrNull};
            if (notes == QLatin1String("waqafat") || notes == QLatin1String("balagha") || notes == QLatin1String("topic_notes"))
                columns << Column{"source", TextOrNull, true};
            if (notes == QLatin1String("waqafat") || notes == QLatin1String("balagha"))
                columns << Column{"book_name", TextOrNull, true};
            checkTable(db, notes, columns, {});
            checkTable(db, QString::fromLatin1(table) + QStringLiteral("_by_ayah"), {{"note_id", Int}, {"surah", Int}, {"ayah", Int}},
                       {{"surah", "ayah"}});
        }
        checkTable(db, QStringLiteral("fatwas"),
                   {{"id", Int}, {"title", TextOrNull, true}, {"question", TextOrNull, true}, {"answer", TextOrNull},
                    {"mufti", TextOrNull, true}, {"source_url", TextOrNull}, {"ayahs_ref", TextOrNull}}, {});
        checkTable(db, QStringLiteral("fatwas_by_ayah"), {{"fatwa_id", Int}, {"surah", Int}, {"ayah", Int}}, {{"surah", "ayah"}});
        checkTable(db, QStringLiteral("nasekh"),
                   {{"surah", Int}, {"ayah", Int}, {"book_id", Int}, {"passage", TextOrNull, true}, {"book_name", Text, true},
                    {"author", Text, true}, {"death_year", IntOrNull}, {"part", TextOrNull}, {"page", IntOrNull}},
                   {{"surah", "ayah"}});
        checkTable(db, QStringLiteral("qa_sets"),
                   {{"id", Int}, {"title", Text}, {"description", TextOrNull, true}, {"count", Int}, {"sort", Int}}, {});
        checkTable(db, QStringLiteral("qa"),
                   {{"id", Int}, {"set_id", Int}, {"question", TextOrNull, true}, {"answer", TextOrNull},
                    {"options", TextOrNull}, {"correct", IntOrNull}, {"explanation", TextOrNull, true}}, {});
        checkTable(db, QStringLiteral("qa_by_ayah"), {{"qa_id", Int}, {"surah", Int}, {"ayah", Int}}, {{"surah", "ayah"}});
        checkTable(db, QStringLiteral("topics_by_ayah"),
                   {{"surah", Int}, {"ayah", Int}, {"topic_id", IntOrNull}, {"topic_name", TextOrNull, true}, {"parent_id", IntOrNull}},
                   {{"surah", "ayah"}});
        // The ayah may be NULL by its type, but the place check reads NULL as ayah 0 and refuses
        // it, so in effect each row needs a real ayah.
        checkTable(db, QStringLiteral("meanings"),
                   {{"id", Int}, {"surah", Int}, {"ayah", IntOrNull}, {"word_text", TextOrNull}, {"meaning", TextOrNull, true},
                    {"book_name", TextOrNull, true}, {"book_author", TextOrNull, true}},
                   {{"surah", "ayah"}});
        checkTable(db, QStringLiteral("sarf"),
                   {{"id", Int}, {"surah", Int}, {"ayah", Int}, {"book_id", Int}, {"content", TextOrNull, true},
                    {"book_name", TextOrNull, true}, {"book_author", TextOrNull, true}, {"page", IntOrNull}},
                   {{"surah", "ayah"}});
        // Sarf contents are shared by runs of ayahs, in both books.
        QVERIFY(db.rows(QStringLiteral("SELECT content FROM sarf GROUP BY book_id, content HAVING count(*) > 1")).size() > 100);
        // Both books must be present, so that a reader has more than one source to tell apart.
        QCOMPARE(db.rows(QStringLiteral("SELECT DISTINCT book_id FROM sarf")).size(), 2);
        // Talk clips and pictures are among the notes; the links leave every real site alone.
        QVERIFY(!db.rows(QStringLiteral("SELECT id FROM ahkam_notes WHERE length(note_text) < 150 AND media LIKE '%youtube%'")).isEmpty());
        // notePicturesAreServed() takes its file names from lists like these.
        QVERIFY(!db.rows(QStringLiteral("SELECT id FROM balagha WHERE media LIKE '%\"image\"%'")).isEmpty());
        // The .example domain is reserved by standard and can't belong to a real site.
        for (const QVariantList& row : db.rows(QStringLiteral("SELECT source_url FROM fatwas WHERE source_url IS NOT NULL")))
            QVERIFY2(QUrl(row.value(0).toString()).host().endsWith(QStringLiteral(".example")), qPrintable(row.value(0).toString()));
        // Every media list is a JSON array of objects.
        for (const char* table : {"mutashabihat_notes", "ahkam_notes", "waqafat", "topic_notes", "balagha"}) {
            for (const QVariantList& row : db.rows(QStringLiteral("SELECT media FROM %1 WHERE media IS NOT NULL").arg(table))) {
                const QJsonDocument media = QJsonDocument::fromJson(row.value(0).toString().toUtf8());
                // An empty array fails as well, since its first element is undefined and not an
                // object.
                QVERIFY2(media.isArray() && media.array().first().isObject(), qPrintable(row.value(0).toString()));
            }
        }
    }

    void irabDatabaseReadsBack()
    {
        const SqliteFile db(unpackDatabase(QStringLiteral("irab_full.db"), false));
        QCOMPARE(db.rows(QStringLiteral("PRAGMA integrity_check")).value(0).value(0).toString(), QStringLiteral("ok"));
        checkTable(db, QStringLiteral("irab"), {{"surah", Int}, {"ayah", Int}, {"text", TextOrNull, true}}, {{"surah", "ayah"}});
        // As many rows as Hafs has ayahs in all.
        QCOMPARE(db.rows(QStringLiteral("SELECT count(*) FROM irab")).value(0).value(0).toLongLong(), 6236);
        // A repeated ayah refers to its earlier twin, by a number the reference rule reads.
        const QList<QVariantList> refs = db.rows(QStringLiteral("SELECT ayah, text FROM irab WHERE surah = 55 AND text LIKE '%يراجع%'"));
        // The refrain of surah 55 first stands at Hafs ayah 13 and returns thirty times after it.
        // The later ones refer back, hence more than 20 rows, and the number quoted in them is 13.
        QVERIFY(refs.size() > 20);
        QVERIFY(refs.first().value(1).toString().contains(QStringLiteral("«13»")));
    }

    void studyContentAssetsHaveTheirShape()
    {
        // Unpacks and parses one gzipped asset. A missing file ends up as an empty object, so the
        // size checks that follow catch it.
        auto gz = [this](const char* name) {
            return QJsonDocument::fromJson(gunzip(readAll(asset(QStringLiteral("assets/data/") + QLatin1String(name))), 1LL << 28))
                .object();
        };
        const QJsonArray quiz = gz("word_quiz.json.gz").value(QStringLiteral("q")).toArray();
        QVERIFY(quiz.size() > 100);
        for (const QJsonValue& value : quiz) {
            const QJsonArray row = value.toArray();
            QCOMPARE(row.size(), 9);
            const int first = row[3].toInt();
            // Cells 0 and 2 are the surah and the ayah, cell 3 the first word and cell 4 the
            // number of words. The last word is tested: first word 3 with 2 words gives 3 + 2 - 1
            // = 4.
            QVERIFY(isQalunWord(row[0].toInt(), row[2].toInt(), first + row[4].toInt() - 1));
            for (int k = 6; k <= 8; ++k)
                QVERIFY(row[k].toString().startsWith(kLabel));
        }

        const QJsonObject readings = gz("word_readings.json.gz");
        // The number of note groups, which cells 4 and 5 of each reading have to stay below.
        const int notes = int(readings.value(QStringLiteral("notes")).toArray().size());
        // Kept in a variable because the begin and end iterators must come from one object that
        // outlives the loop.
        const QJsonObject readingsAyahs = readings.value(QStringLiteral("ayahs")).toObject();
        for (auto it = readingsAyahs.constBegin(); it != readingsAyahs.constEnd(); ++it) {
            const auto [surah, ayah] = keyPlace(it.key());
            for (const QJsonValue& value : it.value().toArray()) {
                const QJsonArray row = value.toArray();
                QCOMPARE(row.size(), 9);
                QVERIFY(isQalunWord(surah, ayah, row[0].toInt()));
                QCOMPARE(row[1].toInt(), 0); // no tier: nothing is claimed
                QVERIFY(row[4].toInt() < notes && row[5].toInt() < notes);
                QVERIFY(row[8].toArray().isEmpty());
            }
        }
        // The notes are a list of groups, and each group is itself a list of rows with three
        // cells.
        for (const QJsonValue& group : readings.value(QStringLiteral("notes")).toArray()) {
            QVERIFY(group.isArray());
            for (const QJsonValue& note : group.toArray()) {
                const QJsonArray row = note.toArray();
                QCOMPARE(row.size(), 3);
                QCOMPARE(row.at(1).toInt(), 2); // Hafs's spelling, flagged Hafs
                QVERIFY(row.at(2).toString().startsWith(kLabel));
            }
        }

        const QJsonObject extras = gz("mukhtasar_extras.json.gz");
        QCOMPARE(extras.value(QStringLiteral("aims")).toObject().size(), 114);
        // Both lists share one row shape: surah, first ayah, last ayah, in Qalun numbering. The
        // two ends must exist and be in order.
        for (const char* list : {"topics", "benefits"}) {
            QVERIFY(!extras.value(QLatin1String(list)).toArray().isEmpty());
            for (const QJsonValue& value : extras.value(QLatin1String(list)).toArray()) {
                const QJsonArray row = value.toArray();
                QVERIFY(isQalunAyah(row[0].toInt(), row[1].toInt()) && isQalunAyah(row[0].toInt(), row[2].toInt()));
                QVERIFY(row[1].toInt() <= row[2].toInt());
            }
        }

        const QJsonArray groups = gz("tanzilat.json.gz").value(QStringLiteral("groups")).toArray();
        QVERIFY(groups.size() > 20);
        for (const QJsonValue& value : groups) {
            const QJsonObject group = value.toObject();
            const QJsonArray places = group.value(QStringLiteral("p")).toArray();
            // The stored count has to agree with the list it describes.
            QCOMPARE(group.value(QStringLiteral("n")).toInt(), places.size());
            for (const QJsonValue& p : places) {
                const QJsonArray place = p.toArray();
                const int surah = place[1].toInt();
                // Cell 1 is the surah for the whole place. Cells 2 and 3 are one ayah and word,
                // cells 4 and 5 another, and all the words in cell 6 belong to that surah too.
                QVERIFY(isQalunWord(surah, place[2].toInt(), place[3].toInt()));
                QVERIFY(isQalunWord(surah, place[4].toInt(), place[5].toInt()));
                const QJsonArray words = place[6].toArray();
                // The list is flat, with ayah and word numbers in turn, so it needs an even length
                // for the loop to read in pairs. Ten numbers are five words, the fewest a place
                // may have.
                QVERIFY(words.size() >= 10 && words.size() % 2 == 0);
                for (int k = 0; k < words.size(); k += 2)
                    QVERIFY(isQalunWord(surah, words[k].toInt(), words[k + 1].toInt()));
            }
        }

        const QJsonObject gharib = gz("gharib_words.json.gz");
        const int books = int(gharib.value(QStringLiteral("books")).toArray().size());
        const QJsonObject gharibAyahs = gharib.value(QStringLiteral("ayahs")).toObject();
        for (auto it = gharibAyahs.constBegin(); it != gharibAyahs.constEnd(); ++it) {
            const auto [surah, ayah] = keyPlace(it.key());
            for (const QJsonValue& value : it.value().toArray()) {
                const QJsonArray row = value.toArray();
                // Cell 0 is the first word and cell 1 the number of words, so this tests the last
                // word of the span.
                QVERIFY(isQalunWord(surah, ayah, row[0].toInt() + row[1].toInt() - 1));
                // Cell 2 has to be a position in the asset's own list of books, counted from 0.
                QVERIFY(row[2].toInt() >= 0 && row[2].toInt() < books);
                QVERIFY(row[3].toString().startsWith(kLabel));
            }
        }
    }

    // The assets here are keyed in Hafs numbering, so places are tested with isHafsAyah() and not
    // with the Qalun checks used above.
    void hafsAssetsHaveTheirShape()
    {
        const QJsonObject asbab =
            QJsonDocument::fromJson(readAll(asset(QStringLiteral("assets/data/quran_asbab_al_nuzool.json")))).object();
        QVERIFY(asbab.value(QStringLiteral("meta")).isObject());
        const QJsonArray entries = asbab.value(QStringLiteral("entries")).toArray();
        QVERIFY(entries.size() > 50);
        for (const QJsonValue& value : entries) {
            const QJsonObject entry = value.toObject();
            // One entry can cover several ayahs of a single surah, and each of them must exist.
            for (const QJsonValue& a : entry.value(QStringLiteral("a")).toArray())
                QVERIFY(isHafsAyah(entry.value(QStringLiteral("s")).toInt(), a.toInt()));
            QVERIFY(entry.value(QStringLiteral("text")).toString().startsWith(kLabel));
        }
        const QJsonObject similar = QJsonDocument::fromJson(readAll(asset(QStringLiteral("assets/data/mutashabihat.json")))).object();
        QVERIFY(similar.size() > 50);
        for (auto it = similar.begin(); it != similar.end(); ++it) {
            const auto [surah, ayah] = keyPlace(it.key());
            QVERIFY(isHafsAyah(surah, ayah));
            // Both sides of a similarity are checked: the key above and each place it points to. A
            // place without one of the fields reads as 0 and fails.
            for (const QJsonValue& value : it.value().toArray())
                QVERIFY(isHafsAyah(value[QStringLiteral("s")].toInt(), value[QStringLiteral("a")].toInt()));
        }
        const QJsonObject nuzha = QJsonDocument::fromJson(
            unbrotli(readAll(asset(QStringLiteral("assets/data/nuzha_ghilman.json.br"))), 1LL << 28)).object();
        const QJsonObject ayahs = nuzha.value(QStringLiteral("ayahs")).toObject();
        QVERIFY(ayahs.size() > 50);
        for (auto it = ayahs.begin(); it != ayahs.end(); ++it) {
            const auto [surah, ayah] = keyPlace(it.key());
            QVERIFY(isHafsAyah(surah, ayah));
            for (const QJsonValue& value : it.value().toArray()) {
                const QJsonArray row = value.toArray();
                QVERIFY(row[0].toInt() >= 1 && row[0].toInt() <= 4);
                QVERIFY(row[1].isDouble() && row[2].isString() && row[3].isString());
                QVERIFY(row[4].toString().startsWith(kLabel));
                // The row repeats the surah of its key, and the two must agree.
                QCOMPARE(row[6].toInt(), surah);
            }
        }
    }

    // Through the sample server's content host, as the note views fetch them.
    void notePicturesAreServed()
    {
        const SqliteFile db(unpackDatabase(QStringLiteral("vererivoru_data.db"), true));
        QStringList files;
        for (const char* table : {"mutashabihat_notes", "ahkam_notes", "waqafat", "topic_notes", "balagha"}) {
            // The pattern looks for the quoted word in the JSON text. Every entry of a list that
            // matches is then taken as a picture and its file fetched.
            for (const QVariantList& row : db.rows(QStringLiteral("SELECT media FROM %1 WHERE media LIKE '%\"image\"%'").arg(table))) {
                for (const QJsonValue& medium : QJsonDocument::fromJson(row.value(0).toString().toUtf8()).array())
                    files << medium[QStringLiteral("file")].toString();
            }
        }
        // Guards the loop at the end, which would pass without fetching anything if no names were
        // found.
        QVERIFY(files.size() > 10);

        // Asked for only now, so that the checks on the database still run where the server wasn't
        // built.
        const QString program = qEnvironmentVariable("SQ_SAMPLE_SERVER");
        if (program.isEmpty())
            QSKIP("the sample server was not built");
        QProcess server;
        server.start(program,
                     {QStringLiteral("--root"), asset(QStringLiteral("sample_server"))});
        QVERIFY(server.waitForStarted());
        QString content;
        QByteArray printed;
        // The output arrives in pieces, so each attempt adds what is new to the text already read,
        // and \"ready\" is found even when it is split between two reads. The address lines are
        // taken from the same text afterwards.
        QTRY_VERIFY_WITH_TIMEOUT((printed += server.readAllStandardOutput()).contains("ready\n"), 20000);
        for (const QByteArray& line : printed.split('\n')) {
            if (line.startsWith("SQ_CONTENT_SERVER="))
                content = QString::fromLatin1(line.mid(int(qstrlen("SQ_CONTENT_SERVER="))));
        }
        // The address comes from the server's own output. Requiring the loopback host keeps the
        // requests on this machine, and an address that was never printed fails here too.
        QVERIFY2(content.startsWith(QStringLiteral("http://127.0.0.1:")), printed.constData());

        QNetworkAccessManager network;
        for (const QString& file : files) {
            QNetworkReply* reply = network.get(QNetworkRequest(QUrl(content + QStringLiteral("/vererivoru/notes/") + file)));
            // The macro runs the event loop while it waits, which the network manager needs to
            // make progress. Pictures are fetched one at a time.
            QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 20000);
            QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
            // The image reader needs a device, so the body is wrapped in a buffer that must live
            // as long as the reader.
            QBuffer body;
            body.setData(reply->readAll());
            body.open(QIODevice::ReadOnly);
            QImageReader reader(&body, "webp");
            const QImage image = reader.read();
            QVERIFY2(!image.isNull(), qPrintable(file + QStringLiteral(": ") + reader.errorString()));
            QCOMPARE(image.size(), QSize(480, 270));
            // The reply is freed through the event loop, which the wait for the next picture runs.
            reply->deleteLater();
        }
        // Reached when all pictures have passed. After a failed check the function returns early
        // and the QProcess destructor ends the server instead. Waiting here makes sure the process
        // is gone before that object is destroyed.
        server.kill();
        server.waitForFinished();
    }
};

// The network requests need an application object and its event loop, so the macro without one
// wouldn't do here.
QTEST_MAIN(TstStudySamples)
#include "tst_study_samples.moc"
