/*
 * Keeps files and folders to their owner and reads files back under a size limit; a write goes
 * through first and the permissions follow, on the finished file.
 */
#include "packages/app_support/internal/private_files.h"

#include "core/folders/atomic_file.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

namespace sq::support_internal {

bool ensurePrivateFolder(const QString& folder)
{
    if (!QDir().mkpath(folder))
        return false;
    // On a folder, the owner's execute right is what allows entering it.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return true;
}

void restrictToOwner(const QString& file)
{
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

bool writePrivateFile(const QString& path, const QByteArray& bytes, QString* error, const QString& suffix)
{
    if (!writeFileAtomically(path, bytes, error, suffix))
        return false;
    restrictToOwner(path);
    return true;
}

std::optional<QByteArray> readCapped(const QString& path, qint64 cap)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    if (file.size() > cap)
        return std::nullopt;
    // One byte past the cap is asked for, so a file that grew after the size check is still turned
    // away.
    QByteArray bytes = file.read(cap + 1);
    if (bytes.size() > cap)
        return std::nullopt;
    return bytes;
}

} // namespace sq::support_internal
