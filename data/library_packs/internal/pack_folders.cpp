/*
 * Changes a pack's folder on disk by renames, so that an interrupted install can be told from the
 * names left behind. installFolder leaves "<id>.old" in place until the new folder has its final
 * name, and recoverInstalls uses that leftover to restore or clean up. The installed list is a
 * separate file in the same kind folder, changed through changeInstalled under one lock.
 */
#include "data/library_packs/internal/pack_folders.h"

#include "core/folders/atomic_file.h"
#include "core/platform/debug_log.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMutex>

namespace sq::library_packs_internal {

namespace {

// One lock for the whole process, shared by both kinds of pack.
QMutex& installedLock()
{
    static QMutex lock;
    return lock;
}

QString installedPath(const QString& kindFolder)
{
    return kindFolder + QStringLiteral("/installed.json");
}

// QFileInfo::exists follows links and is false for a dangling one, yet such a link still occupies
// the name; hence the second test.
bool exists(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Links are tested first so that the link goes and its target stays. A path that is already
// missing counts as removed.
bool removeTree(const QString& path)
{
    const QFileInfo info(path);
    if (info.isSymLink() || info.isFile())
        return QFile::remove(path);
    if (!info.exists())
        return true;
    return QDir(path).removeRecursively();
}

bool renameFolder(const QString& from, const QString& to)
{
    return QDir().rename(from, to);
}

} // namespace

QString ensureFolder(const QString& folder)
{
    if (!QDir().mkpath(folder))
        debugLog(u"[LibraryPacks] ", QStringLiteral("folder not made: ") + folder);
    return folder;
}

void recoverInstalls(const QString& kindFolder)
{
    const QDir dir(kindFolder);
    const QStringList old = dir.entryList({QStringLiteral("*.old")}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& name : old) {
        // Drops the four characters of ".old": "abc.old" gives "abc".
        const QString id = name.chopped(4);
        if (!LibraryPackInfo::isValidId(id))
            continue;
        const QString target = dir.filePath(id);
        if (exists(target))
            removeTree(dir.filePath(name));
        else if (renameFolder(dir.filePath(name), target))
            debugLog(u"[LibraryPacks] ", QStringLiteral("restored the pack %1 of an install cut short").arg(id));
    }
}

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files);
}

void installFolder(const QString& kindFolder, const QString& id, const std::function<void(int)>& afterStep)
{
    const QDir dir(kindFolder);
    const QString target = dir.filePath(id);
    const QString part = target + QStringLiteral(".part");
    const QString old = target + QStringLiteral(".old");
    auto step = [&](int n) {
        if (afterStep)
            afterStep(n);
    };
    // The name must be free before the present pack can be renamed to it.
    if (exists(old) && !removeTree(old))
        throw LibraryPackError(QStringLiteral("cannot clear ") + old);
    if (exists(target) && !renameFolder(target, old))
        throw LibraryPackError(QStringLiteral("cannot move aside ") + target);
    step(1);
    if (!renameFolder(part, target)) {
        // Put the old pack back rather than leave none.
        if (exists(old))
            renameFolder(old, target);
        throw LibraryPackError(QStringLiteral("cannot rename ") + part);
    }
    step(2);
    // The result is ignored because the new pack is already in place; a leftover is deleted by the
    // next recoverInstalls or install.
    removeTree(old);
    step(3);
}

void removeFolders(const QString& kindFolder, const QString& id)
{
    const QDir dir(kindFolder);
    for (const QString& name : {id, id + QStringLiteral(".part"), id + QStringLiteral(".old")}) {
        if (!removeTree(dir.filePath(name)))
            throw LibraryPackError(QStringLiteral("cannot delete ") + dir.filePath(name));
    }
}

QList<LibraryPackInfo> readInstalled(LibraryPackKind kind, const QString& kindFolder)
{
    QFile file(installedPath(kindFolder));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parseLibraryPackList(kind, file.readAll()).value_or(QList<LibraryPackInfo>());
}

void changeInstalled(LibraryPackKind kind, const QString& kindFolder,
                     const std::function<void(QList<LibraryPackInfo>&)>& change)
{
    // Held from read to write. Otherwise two installs ending together could both read the old
    // list, and the later write would drop the other's entry. The mutex is not recursive, so
    // change must not call back into changeInstalled.
    QMutexLocker locked(&installedLock());
    QList<LibraryPackInfo> packs = readInstalled(kind, kindFolder);
    change(packs);
    QString error;
    if (!writeFileAtomically(installedPath(kindFolder), libraryPackListJson(packs), &error))
        throw LibraryPackError(QStringLiteral("installed list not written: ") + error);
}

} // namespace sq::library_packs_internal
