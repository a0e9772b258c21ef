#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace sq {

// Writes a whole file safely: the bytes go to path + suffix (".tmp" or ".part"), are flushed
// to disk, and that file is then renamed over path. Readers see the old file or the new one,
// never a half-written one. The folder is created when missing. On failure the old file is
// left as it was, the temporary file is removed, and error (when given) says what failed.
bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr,
                         const QString& suffix = QStringLiteral(".tmp"));

// Renames from over to, replacing to when it exists. False (with error) when it cannot.
bool replaceFile(const QString& from, const QString& to, QString* error = nullptr);

} // namespace sq
