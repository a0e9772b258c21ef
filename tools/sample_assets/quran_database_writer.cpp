// quran.db: the verse texts, the surah table and the juz starts.
#include "tools/sample_assets/asset_build.h"
#include "tools/sample_assets/surah_names.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <sqlite3.h>
#include <stdexcept>

namespace sq::sample_assets {
namespace {

class Database
{
public:
    explicit Database(const QString& path)
    {
        if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK)
            fail("open");
    }
    ~Database() { sqlite3_close(m_db); }
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void exec(const char* sql)
    {
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            fail(sql);
    }

    sqlite3_stmt* prepare(const char* sql)
    {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr) != SQLITE_OK)
            fail(sql);
        return statement;
    }

    void step(sqlite3_stmt* statement)
    {
        if (sqlite3_step(statement) != SQLITE_DONE)
            fail("insert");
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }

    [[noreturn]] void fail(const char* what)
    {
        throw std::runtime_error(std::string("quran.db: ") + what + ": " + sqlite3_errmsg(m_db));
    }

private:
    sqlite3* m_db = nullptr;
};

void bindText(sqlite3_stmt* statement, int index, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

} // namespace

void writeQuranDatabase(AssetBuild& build, const OutputFolder& out)
{
    QTemporaryDir scratch;
    if (!scratch.isValid())
        throw std::runtime_error("no scratch folder for quran.db");
    const QString path = scratch.filePath(QStringLiteral("quran.db"));
    {
        Database db(path);
        db.exec("PRAGMA journal_mode=OFF");
        db.exec("PRAGMA page_size=4096");
        db.exec("BEGIN");
        db.exec("CREATE TABLE verses (surah_num INTEGER NOT NULL, ayah_num INTEGER NOT NULL, text_ar TEXT NOT NULL, "
                "kfgqpc_page INTEGER, line_start INTEGER, line_end INTEGER)");
        db.exec("CREATE TABLE surahs (num INTEGER NOT NULL, name_ar TEXT NOT NULL, name_en TEXT NOT NULL, "
                "ayah_count INTEGER NOT NULL, revelation_type TEXT)");
        db.exec("CREATE TABLE juzs (num INTEGER NOT NULL, surah_num INTEGER NOT NULL, ayah_num INTEGER NOT NULL)");

        sqlite3_stmt* verse = db.prepare("INSERT INTO verses VALUES (?, ?, ?, ?, NULL, NULL)");
        for (const QalunSurah& surah : build.text.surahs) {
            for (const QalunAyah& ayah : surah.ayahs) {
                sqlite3_bind_int(verse, 1, ayah.surah);
                sqlite3_bind_int(verse, 2, ayah.ayah);
                bindText(verse, 3, ayah.databaseText());
                sqlite3_bind_int(verse, 4, ayah.referencePage);
                db.step(verse);
            }
        }
        sqlite3_finalize(verse);

        sqlite3_stmt* surahRow = db.prepare("INSERT INTO surahs VALUES (?, ?, ?, ?, ?)");
        for (const QalunSurah& surah : build.text.surahs) {
            sqlite3_bind_int(surahRow, 1, surah.number);
            bindText(surahRow, 2, surahNamesVocalized().value(surah.number - 1));
            bindText(surahRow, 3, surah.transliteration);
            sqlite3_bind_int(surahRow, 4, int(surah.ayahs.size()));
            bindText(surahRow, 5, surah.makki ? QStringLiteral("M") : QStringLiteral("D"));
            db.step(surahRow);
        }
        sqlite3_finalize(surahRow);

        sqlite3_stmt* juz = db.prepare("INSERT INTO juzs VALUES (?, ?, ?)");
        const QList<std::pair<int, int>> starts = build.divisions.juzStarts();
        for (int i = 0; i < starts.size(); ++i) {
            sqlite3_bind_int(juz, 1, i + 1);
            sqlite3_bind_int(juz, 2, starts[i].first);
            sqlite3_bind_int(juz, 3, starts[i].second);
            db.step(juz);
        }
        sqlite3_finalize(juz);

        db.exec("CREATE INDEX verses_by_ayah ON verses (surah_num, ayah_num)");
        db.exec("COMMIT");
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read back quran.db");
    out.write(QString::fromLatin1(kQuranDatabaseKey), file.readAll());
}

} // namespace sq::sample_assets
