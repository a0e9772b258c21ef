/*
 * Keeps the support conversation in memory and mirrors it to a JSON file, with copies of waiting
 * attachments in one folder per message. Callers change the state directly or through the merge
 * functions and then call save, which queues a promise; one write runs at a time, and each takes a
 * fresh snapshot for everyone waiting. Workers get copies of paths and state and never touch the
 * store. The shared write queue may outlive the store, and its back pointer tells late callbacks
 * whether the store still exists.
 */
#include "packages/app_support/support_store.h"

#include "core/async/on_ui_thread.h"
#include "core/async/run_in_worker.h"
#include "core/async/when_finished.h"
#include "packages/app_support/internal/private_files.h"
#include "packages/app_support/internal/support_json.h"
#include "packages/app_support/internal/token_protection.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMap>
#include <QtCore/QPromise>

#include <vector>

namespace sq {

using namespace support_internal;

namespace {

// Counted in UTF-16 units, as QString::size counts, so a character outside the basic plane takes
// two.
constexpr qsizetype kMaxNameLength = 120;

const QString& outboxName()
{
    static const QString name = QStringLiteral("outbox");
    return name;
}

bool isReservedDeviceName(const QString& name)
{
    // Windows keeps these names for devices whatever the extension ("NUL.txt" too).
    const QString stem = name.section(u'.', 0, 0).trimmed().toUpper();
    static const QStringList fixed = {QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                                      QStringLiteral("NUL")};
    if (fixed.contains(stem))
        return true;
    // COM0 to COM9 and LPT0 to LPT9 match; COM10 has five characters and is an ordinary name.
    if (stem.size() == 4 && (stem.startsWith(u"COM") || stem.startsWith(u"LPT")))
        return stem.at(3) >= u'0' && stem.at(3) <= u'9';
    return false;
}

// "name.ext" → "name (n).ext" until no file of the folder has it.
QString freeNameIn(const QDir& folder, const QString& name)
{
    if (!QFileInfo::exists(folder.filePath(name)))
        return name;
    // The number goes before the last dot: "a.tar.gz" becomes "a.tar (2).gz". A dot in first place
    // does not start an extension, so ".profile" becomes ".profile (2)".
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    for (int n = 2;; ++n) {
        const QString candidate = stem + QStringLiteral(" (%1)").arg(n) + extension;
        if (!QFileInfo::exists(folder.filePath(candidate)))
            return candidate;
    }
}

QString microsSuffix()
{
    // Milliseconds times 1000, so 1500 ms gives ".1500000.tmp". Two calls within one millisecond
    // give the same suffix, which does no harm as long as a store runs one write at a time.
    return QStringLiteral(".%1.tmp").arg(QDateTime::currentMSecsSinceEpoch() * 1000);
}

void writeState(const QString& directory, const SupportState& snapshot)
{
    if (!ensurePrivateFolder(directory))
        throw Error(QStringLiteral("support folder not made"));
    QString error;
    if (!writePrivateFile(directory + QStringLiteral("/state.json"), encodeSupportState(snapshot), &error, microsSuffix()))
        throw Error(QStringLiteral("support state not written: ") + error);
}

// No file and an unreadable file are kept apart: none leaves the state in memory as it is, while
// an exception makes load reset it.
std::optional<SupportState> readState(const QString& file)
{
    QFile f(file);
    if (!f.exists())
        return std::nullopt;
    if (!f.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("support state unreadable"));
    return decodeSupportState(f.readAll());
}

} // namespace

QByteArray encodeSupportState(const SupportState& state)
{
    JsonArray messages;
    messages.reserve(state.messages.size());
    for (const SupportMessage& m : state.messages)
        messages.append(m.toJson());
    JsonArray pending;
    pending.reserve(state.pending.size());
    for (const OutboxMessage& m : state.pending)
        pending.append(m.toJson());
    // Only the bytes for the file carry the protected form; the state in memory keeps the plain
    // token, and decodeSupportState reverses this step.
    const std::optional<QString> token = state.token ? std::optional<QString>(protectToken(*state.token)) : std::nullopt;
    const JsonObject object{{QStringLiteral("token"), textOrNull(token)},
                            {QStringLiteral("threadId"), textOrNull(state.threadId)},
                            {QStringLiteral("seq"), state.seq},
                            {QStringLiteral("readSeq"), state.readSeq},
                            {QStringLiteral("status"), state.status},
                            {QStringLiteral("blocked"), state.blocked},
                            {QStringLiteral("pushed"), textOrNull(state.pushed)},
                            {QStringLiteral("messages"), std::move(messages)},
                            {QStringLiteral("pending"), std::move(pending)}};
    return JsonValue(object).toJson();
}

SupportState decodeSupportState(QByteArrayView bytes)
{
    const JsonValue root = JsonValue::parseOrThrow(bytes);
    const JsonObject* o = root.toObject();
    if (!o)
        throw SupportFormatError(QStringLiteral("the state is not an object"));
    SupportState state;
    if (std::optional<QString> stored = optionalText(*o, "token")) {
        // The protection is undone first, so that the check below tests the token itself and not
        // its stored form.
        state.token = unprotectToken(*stored);
        // A token that could not go into a header again is of no use: the thread starts anew.
        if (state.token && !isSupportToken(*state.token))
            throw SupportFormatError(QStringLiteral("\"token\": not a token"));
    }
    state.threadId = optionalText(*o, "threadId");
    if (state.threadId && !isSupportServiceId(*state.threadId))
        throw SupportFormatError(QStringLiteral("\"threadId\": not an id"));
    // Absent numbers become 0 and an absent status "open", so a file without these fields still
    // loads.
    state.seq = optionalNumber(*o, "seq").value_or(0);
    state.readSeq = optionalNumber(*o, "readSeq").value_or(0);
    state.status = optionalText(*o, "status").value_or(QStringLiteral("open"));
    state.blocked = o->value(u"blocked").toBool().value_or(false);
    state.pushed = optionalText(*o, "pushed");
    if (const JsonArray* messages = optionalArray(*o, "messages")) {
        state.messages.reserve(messages->size());
        for (const JsonValue& m : *messages)
            state.messages.append(SupportMessage::fromJson(m));
    }
    if (const JsonArray* pending = optionalArray(*o, "pending")) {
        for (const JsonValue& m : *pending) {
            OutboxMessage message = OutboxMessage::fromJson(m);
            // Its clientId names a folder: one that could not is dropped, never followed.
            if (isSupportClientId(message.clientId))
                state.pending.append(std::move(message));
        }
    }
    return state;
}

// The order of the steps matters: characters are replaced first, then the end is trimmed, then
// device names are handled, and the length is cut last so that it covers an added underscore.
QString supportOutboxFileName(const QString& name)
{
    QString out;
    out.reserve(name.size());
    for (QChar c : name) {
        const char16_t u = c.unicode();
        const bool reserved = u == '\\' || u == '/' || u == ':' || u == '*' || u == '?' || u == '"' || u == '<'
                              || u == '>' || u == '|';
        // One underscore for each refused character, so the length stays the same: "a/b:c.txt"
        // becomes "a_b_c.txt".
        out.append(reserved || u < 0x20 || u == 0x7f ? QChar(u'_') : c);
    }
    // Windows drops trailing dots and spaces, which would let two names meet, or "." and ".."
    // name the folders around.
    while (!out.isEmpty() && (out.endsWith(u'.') || out.endsWith(u' ')))
        out.chop(1);
    // Names made of dots and spaces alone, such as "..", end up here.
    if (out.isEmpty())
        return QStringLiteral("file");
    // "nul.txt" becomes "_nul.txt", whose part before the first dot is no longer a device name.
    if (isReservedDeviceName(out))
        out.prepend(u'_');
    if (out.size() > kMaxNameLength) {
        const qsizetype dot = out.lastIndexOf(u'.');
        const qsizetype extensionLength = dot > 0 ? out.size() - dot : 0;
        // A 200-character name ending in ".jpeg" keeps its first 115 characters and the 5 of the
        // extension, 120 in all. A longer tail than 16 is not treated as an extension and is cut
        // like the rest.
        if (extensionLength > 0 && extensionLength <= 16)
            out = out.left(kMaxNameLength - extensionLength) + out.mid(dot);
        else
            out = out.left(kMaxNameLength);
        // A surrogate pair cut in two would make an invalid name.
        if (!out.isEmpty() && out.back().isHighSurrogate())
            out.chop(1);
    }
    return out;
}

// --- the store -------------------------------------------------------------------------------

struct SupportStore::Writes
{
    // Set to null by the store's destructor. A running write holds this structure through its
    // shared pointer and must test this before it uses the store.
    SupportStore* store = nullptr;
    // True from the start of a write until startNext finds nothing more to do, also while the
    // finished promises are being reported.
    bool writing = false;
    // One promise for each save that no snapshot covers yet.
    std::vector<std::shared_ptr<QPromise<void>>> waiting;

    static void startNext(const std::shared_ptr<Writes>& writes)
    {
        // With the store gone there is no state left to write, so the chain ends even if promises
        // are waiting.
        if (writes->waiting.empty() || !writes->store) {
            writes->writing = false;
            return;
        }
        writes->writing = true;
        // Everyone waiting shares this write. If two saves arrive while a write runs, one further
        // write serves both and finishes both promises. The clear after the move is needed because
        // a moved-from vector has no specified content.
        auto batch = std::move(writes->waiting);
        writes->waiting.clear();
        // The state as it is now, when this write runs: later changes are the next write's.
        const QString directory = writes->store->m_directory;
        // A copy, because the state may change on the calling side while the worker encodes it.
        const SupportState snapshot = writes->store->m_state;
        const QFuture<void> write = runInWorker(QStringLiteral("support state"), [directory, snapshot] {
            writeState(directory, snapshot);
        });
        // Tied to the application and not to the store, which may be destroyed before the write
        // ends; the callback holds only the shared queue and the promises.
        whenFinished(QCoreApplication::instance(), write,
                     [writes, batch = std::move(batch)](QCoreApplication&, QFuture<void> done) {
                         std::exception_ptr failure;
                         try {
                             // The future is already finished, so this does not block; it rethrows
                             // what the worker threw.
                             done.waitForFinished();
                         } catch (...) {
                             failure = std::current_exception();
                         }
                         for (const auto& promise : batch) {
                             if (failure)
                                 promise->setException(failure);
                             promise->finish();
                         }
                         // Runs after a failure too, so the next batch gets its own attempt with a
                         // newer snapshot. A save made in reaction to a finished promise finds
                         // writing still true, joins the queue and is picked up here.
                         startNext(writes);
                     });
    }
};

SupportStore::SupportStore(QString directory)
    : m_directory(std::move(directory))
    , m_writes(std::make_shared<Writes>())
{
    m_writes->store = this;
}

SupportStore::~SupportStore()
{
    // Writes already handed to a worker carry on with their snapshot; only the callbacks learn
    // that the store is gone.
    m_writes->store = nullptr;
}

QString SupportStore::stateFile() const
{
    return m_directory + QStringLiteral("/state.json");
}

QString SupportStore::outbox() const
{
    return m_directory + u'/' + outboxName();
}

QFuture<void> SupportStore::load()
{
    const QString file = stateFile();
    QFuture<std::optional<SupportState>> read = onUiThread(runInWorker(QStringLiteral("support state"), [file] {
        return readState(file);
    }));
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    // Held weakly, so a pending load does not keep the queue alive after the store.
    std::weak_ptr<Writes> writes = m_writes;
    whenFinished(QCoreApplication::instance(), read,
                 [promise, writes](QCoreApplication&, QFuture<std::optional<SupportState>> done) {
                     const std::shared_ptr<Writes> alive = writes.lock();
                     // Two cases give null: the queue is gone with the store, or a running write
                     // still holds the queue but the destructor has cleared the pointer.
                     SupportStore* store = alive ? alive->store : nullptr;
                     if (store) {
                         try {
                             done.waitForFinished();
                             // The whole state is replaced, so changes made between the call of
                             // load and this moment are lost; load belongs before any change.
                             // Without a file the state stays as it was.
                             if (done.resultCount() > 0 && done.result())
                                 store->m_state = *done.result();
                         } catch (...) {
                             // Not repaired here: reset, and the next save replaces the file.
                             SupportState& s = store->m_state;
                             s.token.reset();
                             s.threadId.reset();
                             s.pushed.reset();
                             s.seq = 0;
                             s.readSeq = 0;
                             s.messages.clear();
                             s.pending.clear();
                         }
                     }
                     // Finished without an exception in every case, so a caller cannot tell from
                     // the future that the file was unreadable or absent.
                     promise->finish();
                 });
    return promise->future();
}

QFuture<void> SupportStore::save()
{
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> future = promise->future();
    m_writes->waiting.push_back(std::move(promise));
    // With no write under way the snapshot is taken inside this call, and changes made after it
    // need another save. Otherwise the promise waits, and the later snapshot includes changes made
    // up to then.
    if (!m_writes->writing)
        Writes::startNext(m_writes);
    return future;
}

void SupportStore::merge(const QList<SupportMessage>& incoming)
{
    if (incoming.isEmpty())
        return;
    // The map gives both rules of the list at once, ascending order and one message per seq.
    // Stored 4 and 5 with incoming 5 and 7 give 4, the new 5 and 7, and seq becomes 7.
    QMap<qint64, SupportMessage> bySeq;
    for (const SupportMessage& m : std::as_const(m_state.messages))
        bySeq.insert(m.seq, m);
    // Starts from the current mark, so older messages coming in never lower it.
    qint64 seq = m_state.seq;
    for (const SupportMessage& m : incoming) {
        bySeq.insert(m.seq, m);
        seq = qMax(seq, m.seq);
    }
    m_state.seq = seq;
    m_state.messages = bySeq.values();
}

bool SupportStore::mergePosted(const SupportMessage& posted)
{
    // Read before the merge, which raises seq to that of the posted message.
    const qint64 cursor = m_state.seq;
    merge({posted});
    // With the cursor at 10, a posted 11 follows directly and the cursor stays raised. A posted 13
    // leaves 11 and 12 unknown, so the cursor goes back to 10; when 13 is fetched later, it
    // replaces the stored one by its seq.
    if (posted.seq <= cursor + 1)
        return false;
    m_state.seq = cursor;
    return true;
}

QFuture<QString> SupportStore::keep(const QString& file, const QString& clientId, const QString& name)
{
    // Worked out before the worker starts, so the worker does not need the store, which may be
    // gone by then.
    const QString outboxFolder = outbox();
    return onUiThread(runInWorker(QStringLiteral("support outbox"), [file, clientId, name, outboxFolder] {
        // The id becomes a folder name, so it is checked before any path is built from it or any
        // folder made.
        if (!isSupportClientId(clientId))
            throw Error(QStringLiteral("not an outbox message"));
        const QString folder = outboxFolder + u'/' + clientId;
        if (!ensurePrivateFolder(outboxFolder) || !ensurePrivateFolder(folder))
            throw Error(QStringLiteral("outbox folder not made"));
        const QString target = QDir(folder).filePath(freeNameIn(QDir(folder), supportOutboxFileName(name)));
        QFile source(file);
        // QFile::copy does not overwrite, so if the chosen name is taken in the meantime the call
        // fails and the other file is kept.
        if (!source.copy(target))
            throw Error(QStringLiteral("attachment not copied: ") + source.errorString());
        // A copy can carry over the permissions of its source, so they are narrowed afterwards.
        restrictToOwner(target);
        return target;
    }));
}

QFuture<void> SupportStore::forgetFiles(const QString& clientId)
{
    const QString outboxFolder = outbox();
    return onUiThread(runInWorker(QStringLiteral("support outbox"), [clientId, outboxFolder] {
        // An unusable id names no folder that keep could have made, so there is nothing to delete
        // and no error.
        if (!isSupportClientId(clientId))
            return;
        const QFileInfo folder(outboxFolder + u'/' + clientId);
        // Tested before isDir, which follows links and would accept one that leads to a folder.
        if (folder.isSymLink()) {
            // A link is removed, never what it leads to.
            QFile::remove(folder.filePath());
            return;
        }
        if (folder.isDir())
            QDir(folder.filePath()).removeRecursively();
    }));
}

std::optional<QString> SupportStore::outboxCopy(const QString& clientId, const OutboxFile& file) const
{
    if (!isSupportClientId(clientId))
        return std::nullopt;
    // The message's folder itself must be no link either: its resolved path is the one the
    // support folder's own resolved path gives.
    const QString root = QFileInfo(m_directory).canonicalFilePath();
    const QString folder = QFileInfo(outbox() + u'/' + clientId).canonicalFilePath();
    // If the support folder resolves to "/data/support", message "abc" must resolve to
    // "/data/support/outbox/abc". A link at the outbox or at the message's folder gives another
    // path and is refused, while a link above them is resolved on both sides and passes. A missing
    // folder resolves to an empty path and fails as well.
    if (root.isEmpty() || folder != root + u'/' + outboxName() + u'/' + clientId)
        return std::nullopt;
    const QString resolved = QFileInfo(file.path).canonicalFilePath();
    // A missing file resolves to an empty path; a folder resolves but is not a file.
    if (resolved.isEmpty() || !QFileInfo(resolved).isFile())
        return std::nullopt;
    // The file must lie directly in the message's folder: one in a sub-folder is refused, and so
    // is a link leading elsewhere, since its target's path is compared.
    if (QFileInfo(resolved).absolutePath() != folder)
        return std::nullopt;
    return resolved;
}

} // namespace sq
