/*
 * Unpacks databases from the asset bundle into files and installs the working copies. The public
 * functions hand blocking work to runInWorker, and the helpers ending in "Now" do it. An install
 * checks for copy and marker, removes the marker, writes the asset to a temporary file, renames
 * that over the target and writes the marker last. A process-wide table of running installs,
 * guarded by one mutex, lets concurrent callers for the same file name share one future.
 */
#include "data/database_assets/database_assets.h"

#include "core/assets/asset_bundle.h"
#include "core/async/run_in_worker.h"
#include "core/async/shared_result.h"
#include "core/compression/compression.h"
#include "core/folders/app_folders.h"
#include "core/folders/atomic_file.h"
#include "core/platform/debug_log.h"
#include "core/platform/error.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QStandardPaths>

#include <chrono>
#include <mutex>

#if defined(Q_OS_UNIX)
#include <unistd.h>
#endif

namespace sq {

namespace {

SQ_DECLARE_ERROR(DatabaseAssetError);

// No packaged database comes near this; a stream that inflates past it is not one.
constexpr qint64 kMaxDatabaseBytes = 2LL * 1024 * 1024 * 1024;

const QString kInflateLabel = QStringLiteral("inflate database");

QString databaseDirectoryNow()
{
    const QString dir = QDir(AppFolders::cache()).filePath(QStringLiteral("db"));
    if (!QDir().mkpath(dir))
        throw DatabaseAssetError(QStringLiteral("cannot create %1").arg(dir));
    return dir;
}

// Flushing a QFile only hands the bytes to the system; fsync asks for them to reach the disk
// before the file is renamed into place. Elsewhere than on Unix this step does nothing.
void syncToDisk(QFile& file)
{
#if defined(Q_OS_UNIX)
    ::fsync(file.handle());
#else
    Q_UNUSED(file);
#endif
}

// Truncates and writes the output path directly, so a failure midway can leave a partial file
// there. That is why writeDatabaseAssetNow passes a temporary path and deletes it on any
// exception.
void inflateTo(const QByteArray& bytes, CompressionFormat format, const QString& outputPath)
{
    QFile out(outputPath);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw DatabaseAssetError(QStringLiteral("cannot write %1: %2").arg(outputPath, out.errorString()));
    QBuffer in;
    in.setData(bytes);
    in.open(QIODevice::ReadOnly);
    try {
        inflateDevice(in, out, format, kMaxDatabaseBytes);
        // Must come before syncToDisk: fsync sees only bytes that have left QFile's own buffer.
        if (!out.flush())
            throw DatabaseAssetError(QStringLiteral("cannot write %1: %2").arg(outputPath, out.errorString()));
        syncToDisk(out);
    } catch (...) {
        out.close();
        throw;
    }
    out.close();
}

// Appends to the full target path, so "x.db" at microsecond 1700 becomes "x.db.part1700". The file
// lies in the target's folder, which keeps the later rename within one volume.
QString temporaryPathFor(const QString& target)
{
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    return target + QStringLiteral(".part") + QString::number(micros);
}

void moveIntoPlace(const QString& temporary, const QString& target)
{
    QString error;
    if (!replaceFile(temporary, target, &error))
        throw DatabaseAssetError(QStringLiteral("cannot replace %1: %2").arg(target, error));
}

// The first compressed variant that exists decides: when it fails to inflate, the error goes to
// the caller and neither the next variant nor the plain asset is tried.
void writeDatabaseAssetNow(const QString& assetKey, const QString& target, bool plainOnly)
{
    const QString temporary = temporaryPathFor(target);
    if (!plainOnly) {
        const std::pair<QString, CompressionFormat> candidates[] = {
            {assetKey + QStringLiteral(".br"), CompressionFormat::Brotli},
            {assetKey + QStringLiteral(".gz"), CompressionFormat::Gzip},
        };
        for (const auto& [key, format] : candidates) {
            if (!AssetBundle::exists(key))
                continue;
            const QByteArray bytes = AssetBundle::read(key);
            try {
                inflateTo(bytes, format, temporary);
                // Inside the try block as well, so a failed rename also removes the temporary
                // file.
                moveIntoPlace(temporary, target);
            } catch (...) {
                QFile::remove(temporary);
                throw;
            }
            return;
        }
    }
    // The plain asset: written, flushed and renamed; a failure leaves no temporary file.
    const QByteArray bytes = AssetBundle::read(assetKey);
    QString error;
    // Cuts the target off the temporary path and passes only the ending, such as ".part1700".
    if (!writeFileAtomically(target, bytes, &error, temporary.mid(target.size())))
        throw DatabaseAssetError(QStringLiteral("cannot write %1: %2").arg(target, error));
}

QString installNow(const PackagedDatabase& database)
{
    const QDir dir(databaseDirectoryNow());
    const QString target = dir.filePath(database.fileName);
    const QString marker = dir.filePath(database.markerName);
    // Only the existence of the marker counts; its text is not compared. A new database version
    // therefore needs a new marker name, or the old copy stays in use.
    if (QFileInfo::exists(target) && QFileInfo::exists(marker))
        return target;
    // Without its marker the copy counts as unfinished, whatever happens below.
    if (QFileInfo::exists(marker) && !QFile::remove(marker))
        throw DatabaseAssetError(QStringLiteral("cannot remove %1").arg(marker));
    writeDatabaseAssetNow(database.assetKey, target, database.plainOnly);
    // Reached only after the new copy is in place. The result is ignored, since an older marker is
    // often not there.
    for (const QString& older : database.olderMarkers)
        QFile::remove(dir.filePath(older));
    QString error;
    // Written last, as it vouches for the copy. Without a failure tag an error here fails the
    // install although the copy is whole, and the next call copies again.
    if (!writeFileAtomically(marker, database.markerText.toUtf8(), &error)) {
        if (database.markerFailureTag.isEmpty())
            throw DatabaseAssetError(QStringLiteral("cannot write %1: %2").arg(marker, error));
        debugLog(database.markerFailureTag, QStringLiteral("version marker not written: ") + error);
    }
    if (!database.writtenLogTag.isEmpty())
        debugLog(database.writtenLogTag, QStringLiteral("Wrote %1 bytes to %2").arg(QFileInfo(target).size()).arg(target));
    return target;
}

struct InstallGuard
{
    // Recursive: in test mode the copy finishes, and leaves the guard, inside the call.
    std::recursive_mutex mutex;
    QHash<QString, std::shared_ptr<SharedResult<QString>>> inFlight;
};

// A function-local static is built once, on first use, even when several threads arrive together.
InstallGuard& installGuard()
{
    static InstallGuard guard;
    return guard;
}

} // namespace

QFuture<QString> bundledDatabaseDirectory()
{
    return runInWorker(QStringLiteral("database folder"), [] { return databaseDirectoryNow(); },
                       WorkerPlacement::InlineInTestMode);
}

QFuture<void> writeDatabaseAsset(const QString& assetKey, const QString& targetPath)
{
    return runInWorker(kInflateLabel, [assetKey, targetPath] { writeDatabaseAssetNow(assetKey, targetPath, false); },
                       WorkerPlacement::InlineInTestMode);
}

QFuture<void> inflateDatabaseOffThread(const QByteArray& bytes, bool brotli, const QString& outputPath)
{
    const CompressionFormat format = brotli ? CompressionFormat::Brotli : CompressionFormat::Gzip;
    return runInWorker(kInflateLabel, [bytes, format, outputPath] { inflateTo(bytes, format, outputPath); });
}

QFuture<void> discardLegacyDocumentsCopy(const QString& fileName)
{
    return runInWorker(QStringLiteral("legacy database"), [fileName] {
        try {
            const QString documents = AppFolders::documents();
            const QString shared = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
            // An empty path must be caught first: QDir would take it for the current directory,
            // and a file of that name there would be deleted.
            if (documents.isEmpty() || QDir(documents) == QDir(shared))
                return;
            const QString path = QDir(documents).filePath(fileName);
            if (QFileInfo(path).isFile())
                QFile::remove(path);
        } catch (...) {
        }
    }, WorkerPlacement::InlineInTestMode);
}

QFuture<QString> installPackagedDatabase(const PackagedDatabase& database)
{
    InstallGuard& guard = installGuard();
    // Keyed by the working copy's name: the folder is the same for every caller.
    const QString key = database.fileName;
    std::shared_ptr<SharedResult<QString>> shared;
    {
        // Held across lookup, start and insertion, so two callers cannot both find no entry and
        // start two copies into the same target.
        std::lock_guard lock(guard.mutex);
        if (const auto it = guard.inFlight.constFind(key); it != guard.inFlight.cend())
            return (*it)->future();
        // The continuation takes the future itself, not its value, so it also runs after a failure
        // and clears the entry either way; result() then passes on the path or the exception.
        shared = SharedResult<QString>::follow(
            runInWorker(kInflateLabel, [database] { return installNow(database); }, WorkerPlacement::InlineInTestMode)
                .then([key](QFuture<QString> done) {
                    {
                        std::lock_guard lock(installGuard().mutex);
                        installGuard().inFlight.remove(key);
                    }
                    return done.result();
                }));
        // When the copy ran inside the call, its removal has already happened, and an entry added
        // now would never be taken out. On another thread the removal has to wait for this lock,
        // so it always follows the insertion.
        if (!shared->isFinished())
            guard.inFlight.insert(key, shared);
    }
    return shared->future();
}

} // namespace sq
