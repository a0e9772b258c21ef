#pragma once

// Export files on their way to the system share: their names, and the private folder that
// holds them only while a share is open. The folder is AppFolders::cache() + "/mushaf_share_out",
// owner-only; it is swept (links removed, never followed) at start-up and before every share,
// and every file written for a share is deleted once the share is done, whatever its outcome.

#include "core/share/system_share.h"

#include <QtCore/QByteArray>
#include <QtCore/QFuture>
#include <QtCore/QList>
#include <QtCore/QRectF>
#include <QtCore/QString>

#include <optional>

namespace sq {

// One file to share: its bytes, MIME type and file name (with extension).
struct ShareFile
{
    QByteArray bytes;
    QString mime;
    QString name;
};

// Runs of characters that are neither ASCII letters, digits or "_" nor in U+0600–U+06FF
// become one "-"; hyphens at the ends go; nothing left gives the fallback; at most the first
// 60 characters stay; then "-" and the part in two digits when given, "." and the extension.
QString exportFileName(const QString& base, const QString& extension, const QString& fallback = QStringLiteral("مشاركة"),
                       std::optional<int> part = std::nullopt);

// The export folder's path (not created).
QString exportFolderPath();

// Deletes the export folder with its contents; a link is removed, never followed. Never fails.
void sweepExportedFilesNow();
// The same in a worker; start-up calls it once without waiting.
QFuture<void> sweepExportedFiles();

// Sweeps and recreates the folder (0700), writes each file flushed, hands them to
// SystemShare::current() with `text` as the message and `title` as the subject, then deletes
// them. A failed write removes the files already written and fails; so does a failed share.
QFuture<ShareReport> shareExportedFiles(const QList<ShareFile>& files, const QString& title,
                                        const QString& text = {}, std::optional<QRectF> origin = std::nullopt);

} // namespace sq
