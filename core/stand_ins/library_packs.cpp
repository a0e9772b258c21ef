/*
 * Builds the folder path of a pack and reads single surah files from it, while the list of
 * installed packs stays empty. A reader passes the result of folderOf() to surahBytes(), which
 * does its file work through runInWorker.
 */
#include "core/stand_ins/library_packs.h"

#include "core/async/run_in_worker.h"
#include "core/folders/app_folders.h"
#include "core/platform/error.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

namespace sq {

namespace {

SQ_DECLARE_ERROR(LibraryPackReadError);

} // namespace

QString libraryPackSegment(LibraryPackKind kind)
{
    return kind == LibraryPackKind::tafsir ? QStringLiteral("tafsir") : QStringLiteral("translations");
}

LibraryPacks& LibraryPacks::instance()
{
    static LibraryPacks packs;
    return packs;
}

QFuture<QList<LibraryPackInfo>> LibraryPacks::installed(LibraryPackKind)
{
    return QtFuture::makeReadyFuture(QList<LibraryPackInfo>());
}

QString LibraryPacks::folderOf(LibraryPackKind kind, const QString& id) const
{
    // Without this check an empty id would give the path of the folder shared by all packs of the
    // kind.
    if (id.isEmpty())
        return {};
    return QDir(AppFolders::appSupport()).filePath(QStringLiteral("library_packs/") + libraryPackSegment(kind) + u'/' + id);
}

QFuture<std::optional<QByteArray>> LibraryPacks::surahBytes(const QString& folder, int surah)
{
    return runInWorker(
        QStringLiteral("library pack"),
        [folder, surah]() -> std::optional<QByteArray> {
            // The number is padded to three digits: surah 2 is read from "002.json.br".
            QFile file(QDir(folder).filePath(QStringLiteral("%1.json.br").arg(surah, 3, 10, QLatin1Char('0'))));
            // A missing file is an ordinary answer, kept apart from a file that exists but cannot
            // be opened, which throws.
            if (!file.exists())
                return std::nullopt;
            if (!file.open(QIODevice::ReadOnly))
                throw LibraryPackReadError(QStringLiteral("cannot read a pack surah: ") + file.errorString());
            return file.readAll();
        },
        WorkerPlacement::InlineInTestMode);
}

} // namespace sq
