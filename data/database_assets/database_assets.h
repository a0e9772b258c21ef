#pragma once

// The packaged databases (the Quran text, the corpus, the study and prayer-times databases):
// each is copied once per version from the asset bundle into the folder "db" of the cache
// folder, beside a version marker, and opened read-only from there.

#include <QtCore/QByteArray>
#include <QtCore/QFuture>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace sq {

// The folder "db" of the application cache folder, created when missing.
QFuture<QString> bundledDatabaseDirectory();

// Writes the packaged database of the asset key to the target path: its Brotli variant
// (key + ".br") when packaged, else its gzip variant (key + ".gz"), else the plain asset.
// The bytes go to a temporary file beside the target that is then renamed over it, so the
// target is either the old file or the whole new one; a failure removes the temporary file.
QFuture<void> writeDatabaseAsset(const QString& assetKey, const QString& targetPath);

// Inflates Brotli (or gzip) bytes into the output file, in the worker "inflate database".
QFuture<void> inflateDatabaseOffThread(const QByteArray& bytes, bool brotli, const QString& outputPath);

// Deletes the file of that name where earlier versions kept their databases: the application
// documents folder, when that folder is the application's own (on Windows it is the cache
// folder). The user's shared Documents folder is never touched. Never fails.
QFuture<void> discardLegacyDocumentsCopy(const QString& fileName);

// One packaged database and the marker of its version.
struct PackagedDatabase
{
    QString assetKey;   // "assets/data/quran.db"
    QString fileName;   // the working copy in the database folder: "quran.db"
    QString markerName; // "quran_db_v3"
    QString markerText; // "3"
    // Only the plain asset is consulted, no compressed variant.
    bool plainOnly = false;
    // The markers of earlier versions, deleted once a copy is written.
    QStringList olderMarkers = {};
    // When set, a written copy is logged under this prefix: "Wrote <size> bytes to <path>".
    QString writtenLogTag = {};
    // When set, a marker that cannot be written is logged under this tag ("version marker not
    // written: " and the error) and the copy is used all the same; it is made again next time.
    QString markerFailureTag = {};
};

// The path of the working copy, made first when it or its marker is missing. The marker is
// removed before a copy starts and written only after the copy is whole, so a copy cut short
// is made again next time. One copy at a time per target in the process: concurrent callers
// share it; a failure lets the next call try again.
QFuture<QString> installPackagedDatabase(const PackagedDatabase& database);

} // namespace sq
