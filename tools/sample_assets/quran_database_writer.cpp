// quran.db: the verse texts, the surah table and the juz starts.
#include "tools/sample_assets/asset_build.h"
#include "tools/sample_assets/sample_sqlite.h"
#include "tools/sample_assets/surah_names.h"

namespace sq::sample_assets {

// Fills the three tables from the finished text and divisions, then hands the database bytes to
// the output folder. The ayah flags and reference pages must already be set, because databaseText
// and the page column read them.
void writeQuranDatabase(AssetBuild& build, const OutputFolder& out)
{
    SampleSqlite db(QStringLiteral("quran.db"));
    db.exec("CREATE TABLE verses (surah_num INTEGER NOT NULL, ayah_num INTEGER NOT NULL, text_ar TEXT NOT NULL, "
            "kfgqpc_page INTEGER, line_start INTEGER, line_end INTEGER)");
    db.exec("CREATE TABLE surahs (num INTEGER NOT NULL, name_ar TEXT NOT NULL, name_en TEXT NOT NULL, "
            "ayah_count INTEGER NOT NULL, revelation_type TEXT)");
    db.exec("CREATE TABLE juzs (num INTEGER NOT NULL, surah_num INTEGER NOT NULL, ayah_num INTEGER NOT NULL)");
    {
        // The four values are bound in column order; the two line columns stay NULL.
        SampleSqlite::Statement verse(db, "INSERT INTO verses VALUES (?, ?, ?, ?, NULL, NULL)");
        for (const QalunSurah& surah : build.text.surahs) {
            for (const QalunAyah& ayah : surah.ayahs)
                verse.insert({ayah.surah, ayah.ayah, ayah.databaseText(), ayah.referencePage});
        }
        SampleSqlite::Statement surahRow(db, "INSERT INTO surahs VALUES (?, ?, ?, ?, ?)");
        for (const QalunSurah& surah : build.text.surahs) {
            // The ayah count is taken from the built list, so it agrees with the rows written to
            // verses.
            surahRow.insert({surah.number, surahNamesVocalized().value(surah.number - 1), surah.transliteration,
                             int(surah.ayahs.size()), surah.makki ? QStringLiteral("M") : QStringLiteral("D")});
        }
        SampleSqlite::Statement juz(db, "INSERT INTO juzs VALUES (?, ?, ?)");
        const QList<std::pair<int, int>> starts = build.divisions.juzStarts();
        // The juz number is the position in the list plus one, so juzStarts must return them in
        // juz order.
        for (int i = 0; i < starts.size(); ++i)
            juz.insert({i + 1, starts[i].first, starts[i].second});
    }
    // The block above has ended, so the prepared statements are gone before the index is built and
    // the database is finished. Indexing after the inserts builds it once instead of updating it
    // for every row.
    db.exec("CREATE INDEX verses_by_ayah ON verses (surah_num, ayah_num)");
    out.write(QString::fromLatin1(kQuranDatabaseKey), db.finish());
}

} // namespace sq::sample_assets
