/*
 * Names export files, writes them to a private folder, hands them to the system share and deletes
 * them afterwards. A share is one chain: a worker empties and remakes the folder and writes the
 * files, the share is opened with their paths, and a second worker job deletes them before the
 * result or the failure reaches the caller. The sweep is also open to other callers, for files
 * left behind by a run that ended early.
 */
#include "features/quran/share/share_files.h"

#include "core/async/co_future.h"
#include "core/async/on_ui_thread.h"
#include "core/async/run_in_worker.h"
#include "core/folders/app_folders.h"
#include "core/platform/error.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>

namespace sq {

SQ_DECLARE_ERROR(ExportFileError);

namespace {

constexpr int kNameLimit = 60;

void removeTree(const QString& path)
{
    const QFileInfo info(path);
    // The link test has to come first: isDir() follows links, so a link to a folder would
    // otherwise have the contents of its target deleted. QFile::remove takes away the link itself.
    if (info.isSymLink() || !info.isDir()) {
        QFile::remove(path);
        return;
    }
    // Hidden and system entries, broken links among them, have to be listed too, since rmdir only
    // removes an empty folder. The list is complete before the first deletion, so the iterator
    // never walks a folder that is changing.
    QDirIterator entries(path, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    QStringList children;
    while (entries.hasNext())
        children << entries.next();
    for (const QString& child : children)
        removeTree(child);
    QDir().rmdir(path);
}

// The written files' paths, in order; a failed write removes the ones before it.
QStringList writeFiles(const QList<ShareFile>& files)
{
    const QString folder = exportFolderPath();
    sweepExportedFilesNow();
    // Only the parent is made with mkpath, which would give the export folder default permissions.
    // mkdir fails if the folder still exists after the sweep, so files only go into a folder made
    // here for the owner alone.
    QDir().mkpath(QFileInfo(folder).absolutePath());
    if (!QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        throw ExportFileError(QStringLiteral("share files: the export folder cannot be made"));
    QStringList written;
    for (const ShareFile& file : files) {
        const QString path = QDir(folder).filePath(file.name);
        // "a/b.png" is refused because its file name is only "b.png". NewOnly refuses a name that
        // is already there, so a list with the same name twice fails as a whole.
        QFile out(path);
        // A name is one file name: nothing written leaves the folder.
        bool ok = QFileInfo(file.name).fileName() == file.name && out.open(QIODevice::WriteOnly | QIODevice::NewOnly);
        // Noted as soon as the file is open, so a file that is only half written is deleted with
        // the others.
        if (ok)
            written << path;
        // The flush brings out errors such as a full disk, which a buffered write may not report.
        ok = ok && out.write(file.bytes) == file.bytes.size() && out.flush();
        // Closed before the clean-up below, as some platforms do not delete an open file.
        out.close();
        if (!ok) {
            for (const QString& done : std::as_const(written))
                QFile::remove(done);
            throw ExportFileError(QStringLiteral("share files: %1 could not be written").arg(file.name));
        }
    }
    return written;
}

void removeFiles(const QStringList& paths)
{
    for (const QString& path : paths)
        QFile::remove(path);
}

// The workers' bodies are built out of the coroutine: gcc 12 destroys a lambda built inside a
// co_await expression twice (and a by-value std::optional parameter once too often, so the
// origin comes as a rectangle, empty for none).
QFuture<QStringList> writeInWorker(QList<ShareFile> files)
{
    return onUiThread(runInWorker(QStringLiteral("share files"), [files = std::move(files)] { return writeFiles(files); },
                                  WorkerPlacement::InlineInTestMode));
}

QFuture<void> removeInWorker(QStringList paths)
{
    return onUiThread(runInWorker(QStringLiteral("share files"), [paths = std::move(paths)] { removeFiles(paths); },
                                  WorkerPlacement::InlineInTestMode));
}

QFuture<ShareReport> shareInUi(const QList<ShareEntry>& entries, const QString& text, const QString& title, QRectF origin)
{
    // isNull() looks only at the size, so a rectangle of no width and no height counts as no
    // origin wherever it lies.
    return onUiThread(SystemShare::current().shareFiles(entries, text, title,
                                                        origin.isNull() ? std::nullopt : std::optional(origin)));
}

CoFuture<ShareReport> shareBody(QList<ShareFile> files, QString title, QString text, QRectF origin)
{
    QFuture<QStringList> writing = writeInWorker(files);
    const QStringList paths = co_await writing;
    // Writing either returns a path for every file or throws, so the same index fits both lists.
    QList<ShareEntry> entries;
    for (int i = 0; i < paths.size(); ++i)
        entries.append({paths.at(i), files.at(i).mime});
    // The failure is kept and thrown again later because the files must be deleted first, and
    // co_await is not allowed inside a catch block.
    std::exception_ptr failure;
    ShareReport report;
    try {
        QFuture<ShareReport> sharing = shareInUi(entries, text, title, origin);
        report = co_await sharing;
    } catch (...) {
        failure = std::current_exception();
    }
    QFuture<void> removing = removeInWorker(paths);
    co_await removing;
    if (failure)
        std::rethrow_exception(failure);
    co_return report;
}

} // namespace

// "Al-Baqara (2)" becomes "Al-Baqara-2-", then "Al-Baqara-2", and with part 3 and "png" ends as
// "Al-Baqara-2-03.png". A base of "***" shrinks to one hyphen, then to nothing, and takes the
// fallback.
QString exportFileName(const QString& base, const QString& extension, const QString& fallback, std::optional<int> part)
{
    static const QRegularExpression other(QStringLiteral("[^A-Za-z0-9_\\x{0600}-\\x{06FF}]+"));
    static const QRegularExpression edges(QStringLiteral("^-+|-+$"));
    QString name = base;
    name.replace(other, QStringLiteral("-"));
    name.remove(edges);
    if (name.isEmpty())
        name = fallback;
    // Cut before the part and extension are added, so a long title cannot push them off and the
    // parts keep different names.
    if (name.size() > kNameLimit)
        name.truncate(kNameLimit);
    if (part)
        name += QStringLiteral("-%1").arg(*part, 2, 10, QLatin1Char('0'));
    return name + u'.' + extension;
}

QString exportFolderPath()
{
    return QDir(AppFolders::cache()).filePath(QStringLiteral("mushaf_share_out"));
}

void sweepExportedFilesNow()
{
    const QString folder = exportFolderPath();
    const QFileInfo info(folder);
    // exists() follows links and is false for a broken one, so links are asked about separately.
    if (info.exists() || info.isSymLink())
        removeTree(folder);
}

QFuture<void> sweepExportedFiles()
{
    return runInWorker(QStringLiteral("share sweep"), [] { sweepExportedFilesNow(); }, WorkerPlacement::InlineInTestMode)
        .onFailed([] {});
}

QFuture<ShareReport> shareExportedFiles(const QList<ShareFile>& files, const QString& title, const QString& text,
                                        std::optional<QRectF> origin)
{
    return shareBody(files, title, text, origin.value_or(QRectF())).future();
}

} // namespace sq
