/*
 * Opens a mushaf pack, a single file made of a fixed header, a JSON index and the members' bytes,
 * and reads members from it without blocking the caller. Opening checks the header, the index and
 * the manifest on a worker before an object exists. After that, reads and the close go through one
 * queue that a single worker task empties in order, because they share one file handle and its
 * seek position. Failures reach the caller through the returned futures.
 */
#include "packages/mushaf_pack/mushaf_pack_file.h"

#include "core/assets/asset_bundle.h"
#include "core/async/run_in_worker.h"

#include <QtCore/QFile>
#include <QtCore/QPromise>
#include <QtCore/QRunnable>

#include <deque>
#include <functional>
#include <mutex>

namespace sq {

namespace {

const QString kNotAPack = QStringLiteral("not a mushaf pack");

// Because this never returns, callers may use a value straight after the check that refuses its
// absence.
[[noreturn]] void refusePack(const QString& why = {})
{
    throw MushafPackError(why.isEmpty() ? kNotAPack : kNotAPack + QStringLiteral(": ") + why);
}

// Starts at the highest byte and shifts down, so bytes 1, 2, 0, 0 give 2 * 256 + 1 = 513. The
// quint8 cast stops a byte above 127 from being sign-extended. The caller must already know that
// four bytes are there.
quint32 littleEndian32(QByteArrayView bytes, qsizetype at)
{
    quint32 value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | quint8(bytes[at + i]);
    return value;
}

// Gives a future that has already finished with the error, so the caller handles it the same way
// as a failure from the worker.
template <class T>
QFuture<T> failedPackFuture(const QString& message)
{
    QPromise<T> promise;
    promise.start();
    promise.setException(MushafPackError(message));
    promise.finish();
    return promise.future();
}

QString noSuchEntry(const QString& name)
{
    return QStringLiteral("no such entry: ") + name;
}

} // namespace

// Needs only the header, so a reader can learn how many index bytes to fetch next. Sizes are
// checked before any byte is looked at.
qint64 mushafPackIndexLength(QByteArrayView header, qint64 fileSize)
{
    if (header.size() < kMushafPackHeaderSize || fileSize < kMushafPackHeaderSize)
        refusePack();
    const QByteArrayView magic = header.first(9);
    if (magic != QByteArrayView("RIDUZODU1") && magic != QByteArrayView("RIDUZODU2"))
        refusePack();
    // Widened to 64 bits so that adding the header size below cannot wrap around.
    const qint64 n = littleEndian32(header, 9);
    if (n > kMushafPackMaxIndexBytes || kMushafPackHeaderSize + n > fileSize)
        refusePack();
    return n;
}

// Expects the header and the whole index in one buffer; the members' data need not be there.
// Offsets are relative to the first byte after the index.
MushafPackIndex parseMushafPackIndex(QByteArrayView head, qint64 fileSize)
{
    const qint64 n = mushafPackIndexLength(head, fileSize);
    if (head.size() < kMushafPackHeaderSize + n)
        refusePack();
    JsonError error;
    const std::optional<JsonValue> index =
        JsonValue::parse(head.sliced(kMushafPackHeaderSize, n), &error);
    if (!index)
        refusePack(QStringLiteral("index: ") + error.toString());
    if (!index->isObject())
        refusePack(QStringLiteral("index: not an object"));

    MushafPackIndex out;
    out.dataStart = kMushafPackHeaderSize + n;
    const qint64 dataSize = fileSize - out.dataStart;
    for (const auto& [name, value] : *index->toObject()) {
        if (name != kMushafPackManifestName && !AssetBundle::keyProblem(name).isEmpty())
            refusePack(QStringLiteral("bad member name"));
        const std::optional<qint64> offset = value[0].toInt64();
        const std::optional<qint64> length = value[1].toInt64();
        // An entry is an array of offset, length and a string. The string must be present but is
        // not kept.
        if (!value.isArray() || !offset || !length || !value[2].isString())
            refusePack(QStringLiteral("bad entry: ") + name);
        // Each bound alone first, so the sum cannot overflow.
        if (*offset < 0 || *length < 0 || *offset > dataSize || *length > dataSize - *offset)
            refusePack();
        out.entries.append({name, MushafPackEntry{*offset, *length}});
    }
    return out;
}

// Reads of one pack, one at a time in the order queued, on the shared worker pool.
struct MushafPackFile::Private
{
    QString path;
    MushafPackIndex index;
    // If the index repeats a name, the later entry replaces the earlier one here, while the index
    // list keeps both.
    QHash<QString, MushafPackEntry> byName;
    JsonValue manifest;

    // Guards queue, draining and closed. The other fields are set before the pack is handed out,
    // apart from the file's own state.
    std::mutex mutex;
    std::deque<std::function<void()>> queue;
    // True from the moment a worker task is requested until it finds the queue empty, which keeps
    // the number of tasks at one.
    bool draining = false;
    bool closed = false;
    // Touched only by the one task that runs at a time.
    QFile file;

    void enqueue(std::shared_ptr<Private> self, std::function<void()> task)
    {
        {
            std::lock_guard lock(mutex);
            queue.push_back(std::move(task));
            if (draining)
                return;
            draining = true;
        }
        // The task holds a shared pointer, so the state and the open file outlive the
        // MushafPackFile until the queued work is done.
        workerPool().start([self = std::move(self)] { self->drain(); });
    }

    void drain()
    {
        for (;;) {
            std::function<void()> task;
            {
                std::lock_guard lock(mutex);
                if (queue.empty()) {
                    // Cleared under the same lock that saw the queue empty. Otherwise a task added
                    // in between would see draining still set and never be run.
                    draining = false;
                    return;
                }
                task = std::move(queue.front());
                queue.pop_front();
            }
            // Runs without the lock, so others can queue meanwhile. A task must not throw, since
            // that would leave draining set; the read task catches its exceptions for this reason.
            task();
        }
    }

    QByteArray readEntry(const MushafPackEntry& entry)
    {
        // Reached when a close was queued ahead of this read.
        if (!file.isOpen())
            throw MushafPackError(QStringLiteral("mushaf pack is closed"));
        if (!file.seek(index.dataStart + entry.offset))
            throw MushafPackError(QStringLiteral("cannot read mushaf pack: ") + file.errorString());
        QByteArray bytes = file.read(entry.length);
        if (bytes.isNull() && entry.length > 0 && file.error() != QFileDevice::NoError)
            throw MushafPackError(QStringLiteral("cannot read mushaf pack: ") + file.errorString());
        // A file cut short after it was opened gives fewer bytes: never a member.
        if (bytes.size() != qsizetype(entry.length))
            throw MushafPackError(QStringLiteral("cannot read mushaf pack: the file is cut short"));
        return bytes;
    }
};

MushafPackFile::MushafPackFile(std::shared_ptr<Private> d) : d(std::move(d)) {}

MushafPackFile::~MushafPackFile() = default;

QFuture<std::shared_ptr<MushafPackFile>> MushafPackFile::open(const QString& path)
{
    return runInWorker(QStringLiteral("mushaf pack"), [path] {
        auto d = std::make_shared<Private>();
        d->path = path;
        d->file.setFileName(path);
        if (!d->file.open(QIODevice::ReadOnly))
            throw MushafPackError(QStringLiteral("cannot open mushaf pack: ") + d->file.errorString());
        try {
            const qint64 size = d->file.size();
            QByteArray head = d->file.read(kMushafPackHeaderSize);
            // The length is checked against the limit and the file size before that many bytes are
            // read.
            const qint64 n = mushafPackIndexLength(head, size);
            head += d->file.read(n);
            d->index = parseMushafPackIndex(head, size);
            for (const auto& [name, entry] : d->index.entries)
                d->byName.insert(name, entry);
            const auto manifest = d->byName.constFind(QString(kMushafPackManifestName));
            if (manifest == d->byName.constEnd())
                throw MushafPackError(noSuchEntry(kMushafPackManifestName));
            JsonError error;
            // Reads directly, without the queue, because no one else holds this state yet.
            std::optional<JsonValue> value = JsonValue::parse(d->readEntry(*manifest), &error);
            if (!value || !value->isObject())
                refusePack(QStringLiteral("manifest: ") + (value ? QStringLiteral("not an object") : error.toString()));
            d->manifest = std::move(*value);
        } catch (...) {
            d->file.close();
            throw;
        }
        return std::make_shared<MushafPackFile>(d);
    });
}

QFuture<QByteArray> MushafPackFile::read(const QString& name)
{
    const auto entry = d->byName.constFind(name);
    if (entry == d->byName.constEnd())
        return failedPackFuture<QByteArray>(noSuchEntry(name));
    {
        // The lock is released before the read is queued, so a close can still slip in between.
        // The check in readEntry then fails that read.
        std::lock_guard lock(d->mutex);
        if (d->closed)
            return failedPackFuture<QByteArray>(QStringLiteral("mushaf pack is closed"));
    }
    auto promise = std::make_shared<QPromise<QByteArray>>();
    QFuture<QByteArray> future = promise->future();
    promise->start();
    const MushafPackEntry at = *entry;
    // A plain pointer is enough, since the draining task owns the state. A shared pointer inside
    // the state's own queue would make it own itself.
    Private* self = d.get();
    d->enqueue(d, [self, promise, at] {
        try {
            promise->addResult(self->readEntry(at));
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    return future;
}

// Reads the manifest from the file again through the queue, so unlike manifest() it fails once the
// pack is closed. An error from the read skips the parsing and passes on to the returned future.
QFuture<JsonValue> MushafPackFile::readJson()
{
    return read(QString(kMushafPackManifestName)).then([](const QByteArray& bytes) {
        JsonError error;
        std::optional<JsonValue> value = JsonValue::parse(bytes, &error);
        if (!value || !value->isObject())
            throw MushafPackError(QStringLiteral("manifest: ") + (value ? QStringLiteral("not an object") : error.toString()));
        return *value;
    });
}

bool MushafPackFile::contains(const QString& name) const
{
    return d->byName.contains(name);
}

QFuture<void> MushafPackFile::close()
{
    {
        std::lock_guard lock(d->mutex);
        // Refuses new reads at once, while those already queued still finish because the file is
        // closed by a task behind them.
        d->closed = true;
    }
    auto promise = std::make_shared<QPromise<void>>();
    QFuture<void> future = promise->future();
    promise->start();
    Private* self = d.get();
    d->enqueue(d, [self, promise] {
        self->file.close();
        promise->finish();
    });
    return future;
}

const QList<QPair<QString, MushafPackEntry>>& MushafPackFile::entries() const
{
    return d->index.entries;
}

qint64 MushafPackFile::dataStart() const
{
    return d->index.dataStart;
}

const JsonValue& MushafPackFile::manifest() const
{
    return d->manifest;
}

std::optional<QString> MushafPackFile::oid() const
{
    return d->manifest.stringAt(QStringLiteral("oid"));
}

} // namespace sq
