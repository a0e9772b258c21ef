/*
 * Replaces a file's contents by writing a second file beside it, forcing that to disk and renaming
 * it over the target. writeFileAtomically does the writing and leaves the last step to
 * replaceFile, which also works alone. Both report failure by returning false and filling the
 * optional error text.
 */
#include "core/folders/atomic_file.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <filesystem>
#include <system_error>

#if defined(Q_OS_WIN)
#include <io.h>
#else
#include <unistd.h>
#endif

namespace sq {

namespace {

std::filesystem::path nativePath(const QString& path)
{
#if defined(Q_OS_WIN)
    // Wide characters on Windows, where a narrow string would pass through the code page and could
    // lose letters.
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

} // namespace

bool replaceFile(const QString& from, const QString& to, QString* error)
{
    // std::filesystem::rename replaces an existing file on every platform (QFile::rename
    // does not).
    std::error_code code;
    std::filesystem::rename(nativePath(from), nativePath(to), code);
    if (code) {
        setError(error, QStringLiteral("cannot rename %1 to %2: %3")
                            .arg(from, to, QString::fromStdString(code.message())));
        return false;
    }
    return true;
}

bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error,
                         const QString& suffix)
{
    // In the target's own folder, since a rename cannot cross file systems.
    const QString temporary = path + (suffix.isEmpty() ? QStringLiteral(".tmp") : suffix);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(temporary);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        setError(error, QStringLiteral("cannot write %1: %2").arg(temporary, file.errorString()));
        return false;
    }
    // A short write counts as a failure. The flush empties QFile's own buffer and must come before
    // the sync below, which sees only what the system already has.
    bool ok = file.write(bytes) == bytes.size() && file.flush();
    if (ok) {
#if defined(Q_OS_WIN)
        ok = ::_commit(file.handle()) == 0;
#else
        ok = ::fsync(file.handle()) == 0;
#endif
    }
    // Read before close, which can clear it.
    const QString writeError = file.errorString();
    // Closed before the rename, because Windows normally refuses to rename a file that is still
    // open.
    file.close();
    if (!ok) {
        setError(error, QStringLiteral("cannot write %1: %2").arg(temporary, writeError));
        QFile::remove(temporary);
        return false;
    }
    if (!replaceFile(temporary, path, error)) {
        QFile::remove(temporary);
        return false;
    }
    return true;
}

} // namespace sq
