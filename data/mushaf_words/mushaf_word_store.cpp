/*
 * Keeps word asset files and a JSON record of them in one folder, running each operation as a
 * worker task that holds the shared state by pointer, so a task may outlive the store that started
 * it. A task takes the folder's lock, reads the record fresh from disk and, to change it, writes
 * the whole object back; the record is not cached in memory. The order inside an install matters:
 * the build's file is in place before the record names it, and older files are deleted only once
 * the record has stopped naming them.
 */
#include "data/mushaf_words/mushaf_word_store.h"

#include "core/async/run_in_worker.h"
#include "core/folders/app_folders.h"
#include "core/folders/atomic_file.h"
#include "core/platform/error.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QMutex>
#include <QtCore/QMutexLocker>
#include <QtCore/QSet>

#include <QtCore/QFileInfo>
#include <QtCore/QHash>

#include <algorithm>
#include <mutex>

namespace sq {

SQ_DECLARE_ERROR(MushafWordStoreError);

namespace {

const QString kRecordName = QStringLiteral("installed.json");
const QString kCopiesKey = QStringLiteral("copies");
const QString kCheckedKey = QStringLiteral("checked_at");

// One lock per folder, for every store over it in the process.
QMutex& folderLock(const QString& folder)
{
    // Protects only the map and is released on return, so waiting for one folder's lock does not
    // hold up another folder. Entries are not removed, and each mutex sits behind a shared_ptr, so
    // a rehash moves the pointer while the returned reference stays valid.
    static QMutex guard;
    static QHash<QString, std::shared_ptr<QMutex>> locks;
    QMutexLocker locked(&guard);
    std::shared_ptr<QMutex>& lock = locks[folder];
    if (!lock)
        lock = std::make_shared<QMutex>();
    return *lock;
}

// A record that is absent, cannot be opened or is not a JSON object reads as an empty one, and the
// next write then starts it anew.
JsonObject readRecord(const QString& folder)
{
    QFile file(QDir(folder).filePath(kRecordName));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const std::optional<JsonValue> value = JsonValue::parse(file.readAll());
    if (!value || !value->isObject())
        return {};
    return *value->toObject();
}

// Replaces the whole record, so callers pass an object they have just read under the folder's
// lock; otherwise keys written by another operation would be lost.
void writeRecord(const QString& folder, const JsonObject& record)
{
    QString error;
    if (!writeFileAtomically(QDir(folder).filePath(kRecordName), JsonValue(record).toJson(), &error,
                             QStringLiteral(".part")))
        throw MushafWordStoreError(QStringLiteral("cannot write the word record: ") + error);
}

// Entries that do not read as builds are skipped, so one bad entry does not hide the others. The
// sort is stable: versions 3, 5, 3 come out as 5, 3, 3 with the two threes in their recorded
// order.
QList<MushafWordBuild> recordedBuilds(const JsonObject& record)
{
    QList<MushafWordBuild> builds;
    if (const JsonArray* list = record.value(kCopiesKey).toArray()) {
        for (const JsonValue& entry : *list)
            if (std::optional<MushafWordBuild> build = MushafWordBuild::fromJson(entry))
                builds.append(*build);
    }
    std::stable_sort(builds.begin(), builds.end(),
                     [](const MushafWordBuild& a, const MushafWordBuild& b) { return a.version > b.version; });
    return builds;
}

} // namespace

struct MushafWordStore::Shared
{
    QString folder;
    // Copies of a store share this flag together with the folder.
    std::once_flag made;

    // The folder, created the first time; throws when it cannot be.
    QString ensureFolder()
    {
        if (folder.isEmpty())
            throw MushafWordStoreError(QStringLiteral("the word store has no folder"));
        // A false from mkpath is still a normal return and uses up the flag, so creation is tried
        // once per shared state. Later calls skip the lambda, leave ok true and rely on the isDir
        // test, which also notices a folder that has since disappeared.
        bool ok = true;
        std::call_once(made, [&] { ok = QDir().mkpath(folder); });
        if (!ok || !QFileInfo(folder).isDir())
            throw MushafWordStoreError(QStringLiteral("cannot create ") + folder);
        return folder;
    }
};

MushafWordStore::MushafWordStore(QString folder)
    : m_shared(std::make_shared<Shared>())
{
    m_shared->folder = std::move(folder);
}

MushafWordStore MushafWordStore::appSupport()
{
    return MushafWordStore(QDir(AppFolders::appSupport()).filePath(QStringLiteral("mushaf_words")));
}

QString MushafWordStore::folder() const
{
    // A default-constructed or moved-from store has no shared state.
    return m_shared ? m_shared->folder : QString();
}

QFuture<QList<MushafWordCopy>> MushafWordStore::copies() const
{
    return runInWorker(QStringLiteral("mushaf words"), [shared = m_shared] {
        QList<MushafWordCopy> copies;
        // Tested before ensureFolder(), which throws on an empty path: listing a store without a
        // folder is an empty answer, not a failure.
        if (!shared || shared->folder.isEmpty())
            return copies;
        const QString folder = shared->ensureFolder();
        QMutexLocker locked(&folderLock(folder));
        // Paths are built from the record alone; whether the file still exists is left to the
        // reader of the copy.
        for (const MushafWordBuild& build : recordedBuilds(readRecord(folder)))
            copies.append(MushafWordCopy{build, QDir(folder).filePath(build.file)});
        return copies;
    });
}

QFuture<void> MushafWordStore::install(QByteArray bytes, MushafWordBuild build) const
{
    return runInWorker(QStringLiteral("mushaf words"), [shared = m_shared, bytes = std::move(bytes), build] {
        if (!shared)
            throw MushafWordStoreError(QStringLiteral("the word store has no folder"));
        // The name is joined to the folder path below, so it is checked before the disk is
        // touched.
        if (!isSafeMushafWordFileName(build.file))
            throw MushafWordStoreError(QStringLiteral("not a word file name: ") + build.file);
        const QString folder = shared->ensureFolder();
        QMutexLocker locked(&folderLock(folder));
        const QDir dir(folder);
        QString error;
        if (!writeFileAtomically(dir.filePath(build.file), bytes, &error, QStringLiteral(".part")))
            throw MushafWordStoreError(QStringLiteral("cannot write ") + build.file + QStringLiteral(": ") + error);

        JsonObject record = readRecord(folder);
        // The new build comes first and replaces a recorded one of the same version. With 5 and 4
        // recorded, installing 6 keeps 6 and 5, while installing 5 again keeps 5 and 4.
        QList<MushafWordBuild> kept{build};
        for (const MushafWordBuild& old : recordedBuilds(record)) {
            if (kept.size() == 2)
                break;
            if (old.version != build.version)
                kept.append(old);
        }
        JsonArray list;
        // The record itself must be in this set, or the sweep below would delete it.
        QSet<QString> keep{kRecordName};
        for (const MushafWordBuild& b : kept) {
            list.append(b.toJson());
            keep.insert(b.file);
        }
        record.insert(kCopiesKey, std::move(list));
        writeRecord(folder, record);

        // Runs under the folder's lock, so no other store in this process is halfway through a
        // file here. Hidden files and leftover partial ones go too; a file that cannot be removed
        // is passed over and met again at the next install.
        for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
            if (!keep.contains(name))
                QFile::remove(dir.filePath(name));
    });
}

QFuture<void> MushafWordStore::markChecked(QDateTime at) const
{
    return runInWorker(QStringLiteral("mushaf words"), [shared = m_shared, at] {
        if (!shared)
            throw MushafWordStoreError(QStringLiteral("the word store has no folder"));
        const QString folder = shared->ensureFolder();
        QMutexLocker locked(&folderLock(folder));
        // Read and written under one lock, so the list of copies is carried over unchanged.
        JsonObject record = readRecord(folder);
        record.insert(kCheckedKey, at.toUTC().toString(Qt::ISODateWithMs));
        writeRecord(folder, record);
    });
}

QFuture<std::optional<QDateTime>> MushafWordStore::checkedAt() const
{
    return runInWorker(QStringLiteral("mushaf words"), [shared = m_shared]() -> std::optional<QDateTime> {
        if (!shared || shared->folder.isEmpty())
            return std::nullopt;
        const QString folder = shared->ensureFolder();
        QMutexLocker locked(&folderLock(folder));
        const std::optional<QString> text = readRecord(folder).value(kCheckedKey).toString();
        if (!text)
            return std::nullopt;
        const QDateTime at = QDateTime::fromString(*text, Qt::ISODateWithMs);
        // A time that does not parse counts as no check at all, which makes the next update check
        // due.
        if (!at.isValid())
            return std::nullopt;
        return at;
    });
}

} // namespace sq
