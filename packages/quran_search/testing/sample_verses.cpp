/*
 * Finds the sample database under a folder and reads its verses into memory. The path lookup runs
 * first and comes back empty when there is no folder or no database, which ends the load before
 * SQLite is touched. A database that cannot be opened or queried gives an empty list too, so the
 * result alone does not tell these cases apart.
 */
#include "packages/quran_search/testing/sample_verses.h"

#include <QtCore/QFile>
#include <QtCore/QtGlobal>

#include <sqlite3.h>

namespace sq::testing {

QString sampleQuranDatabase(const QString& assetDir)
{
    const QString root = assetDir.isEmpty() ? qEnvironmentVariable("SQ_SAMPLE_ASSET_DIR") : assetDir;
    if (root.isEmpty())
        return {};
    const QString path = root + QStringLiteral("/assets/data/quran.db");
    return QFile::exists(path) ? path : QString();
}

QList<SampleVerse> loadSampleVerses(const QString& assetDir)
{
    const QString path = sampleQuranDatabase(assetDir);
    if (path.isEmpty())
        return {};
    sqlite3* db = nullptr;
    QList<SampleVerse> verses;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT surah_num, ayah_num, text_ar FROM verses ORDER BY surah_num, ayah_num",
                               -1, &statement, nullptr) == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW) {
                // Fetched as text before sqlite3_column_bytes, so that the byte count is that of
                // the UTF-8 form.
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 2));
                verses.append({sqlite3_column_int(statement, 0), sqlite3_column_int(statement, 1),
                               QString::fromUtf8(text, sqlite3_column_bytes(statement, 2))});
            }
        }
        sqlite3_finalize(statement);
    }
    // Runs after a failed open as well: SQLite can leave a handle to release even then, and
    // closing a null one does nothing.
    sqlite3_close(db);
    return verses;
}

} // namespace sq::testing
