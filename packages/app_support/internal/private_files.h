#pragma once

// Files of the support folders that hold secrets (the thread token, the installation ids) or
// the user's own words: the folders are the owner's alone (0700) and so are their files
// (0600). Plain functions for workers.

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <optional>

namespace sq::support_internal {

// Creates the folder (with its parents) and leaves it to its owner alone.
bool ensurePrivateFolder(const QString& folder);
void restrictToOwner(const QString& file);
// writeFileAtomically, then owner-only.
bool writePrivateFile(const QString& path, const QByteArray& bytes, QString* error, const QString& suffix);
// The whole file when it exists and holds at most `cap` bytes; none otherwise.
std::optional<QByteArray> readCapped(const QString& path, qint64 cap);

} // namespace sq::support_internal
