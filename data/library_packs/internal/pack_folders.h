#pragma once

// The file work of the packs, each a blocking step for a worker: the kind folder, the install
// by renames that never leaves a pack missing, the installed list's read-modify-write under one
// lock, and removal.

#include "data/library_packs/library_pack_info.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

namespace sq {

SQ_DECLARE_ERROR(LibraryPackError);

namespace library_packs_internal {

// The folder, made with its parents when missing; a failure is logged and the path answered.
QString ensureFolder(const QString& folder);
// An install cut short: "<id>.old" beside a missing "<id>" goes back into place, beside a
// present one it is deleted.
void recoverInstalls(const QString& kindFolder);
// The file names already fetched into a working folder.
QStringList filesIn(const QString& folder);
// "<id>.part" becomes "<id>": a present "<id>" is moved to "<id>.old" first and deleted last,
// so a kill at any step leaves the old pack or the new one. `afterStep` (1..3) is the crash
// test's hook. Throws LibraryPackError.
void installFolder(const QString& kindFolder, const QString& id, const std::function<void(int step)>& afterStep = {});
// "<id>", "<id>.part" and "<id>.old" deleted (links are removed, never followed).
void removeFolders(const QString& kindFolder, const QString& id);

// The installed list; empty when missing or unreadable.
QList<LibraryPackInfo> readInstalled(LibraryPackKind kind, const QString& kindFolder);
// One read-modify-write of the installed list at a time, whatever thread asks; the list is
// written whole and atomically. Throws LibraryPackError when it cannot be written.
void changeInstalled(LibraryPackKind kind, const QString& kindFolder,
                     const std::function<void(QList<LibraryPackInfo>&)>& change);

} // namespace library_packs_internal

} // namespace sq
