#pragma once

// The support conversation on disk: the thread's credentials and read marks, its messages and
// the outbox, in "state.json" of the "support" folder, and the outbox folder, which holds a
// copy of every attachment waiting to be sent (one sub-folder per message, by its clientId),
// so that a message goes out later even after the user moved or deleted the file they picked.
// The support controller is the only writer. Every file access runs in a worker; the folder is
// the owner's alone (0700, its files 0600).

#include "packages/app_support/support_models.h"

#include <QtCore/QByteArray>
#include <QtCore/QFuture>
#include <QtCore/QList>
#include <QtCore/QString>

#include <memory>
#include <optional>

namespace sq {

struct SupportState
{
    std::optional<QString> token; // the thread token: a secret, never logged
    std::optional<QString> threadId;
    qint64 seq = 0;     // highest message sequence number known
    qint64 readSeq = 0; // highest sequence number the user has seen
    QString status = QStringLiteral("open");
    bool blocked = false;
    std::optional<QString> pushed; // platform + ":" + push token last registered
    QList<SupportMessage> messages; // ascending by seq
    QList<OutboxMessage> pending;   // in the order of sending

    bool operator==(const SupportState&) const = default;
};

// The state file's bytes: one object with "token", "threadId", "seq", "readSeq", "status",
// "blocked", "pushed", "messages" and "pending", in that order.
QByteArray encodeSupportState(const SupportState& state);
// Reads a state file; SupportFormatError (or JsonFormatError) when anything is wrong. Outbox
// entries whose clientId could not name a folder are dropped.
SupportState decodeSupportState(QByteArrayView bytes);

// An attachment name as a file name of its outbox folder: no separators, reserved characters,
// control characters, "." or "..", trailing dots or spaces, device names (CON, NUL…), at most
// 120 characters; "file" when nothing is left.
QString supportOutboxFileName(const QString& name);

class SupportStore
{
public:
    // `directory` is the "support" folder of the application-support folder.
    explicit SupportStore(QString directory);
    ~SupportStore();

    SupportStore(const SupportStore&) = delete;
    SupportStore& operator=(const SupportStore&) = delete;

    const QString& directory() const { return m_directory; }
    QString stateFile() const;
    QString outbox() const;

    const SupportState& state() const { return m_state; }
    SupportState& state() { return m_state; }

    // Reads the state file when it exists. A file that cannot be read as a state resets the
    // thread, the marks and the lists (status and blocked keep their values); the next save
    // replaces it.
    QFuture<void> load();
    // Writes the state as it is when the write runs, after every write scheduled before it;
    // fails when that write fails. Saves scheduled while a write runs share the next write.
    QFuture<void> save();
    // Folds messages into the conversation by seq (an incoming one replaces a stored one of
    // the same seq) and raises seq.
    void merge(const QList<SupportMessage>& incoming);
    // A message the service answered a post with: kept like a fetched one, but the fetch
    // cursor `seq` moves to it only when nothing lies between (messages the service took in
    // the meantime, a staff answer among them, are still to be fetched). True when there is
    // such a gap.
    bool mergePosted(const SupportMessage& posted);
    // Copies an attachment into the message's outbox folder; the copy's path. A second file
    // of the same name becomes "name (2).ext".
    QFuture<QString> keep(const QString& file, const QString& clientId, const QString& name);
    // Deletes the message's outbox folder with its content (inside the outbox only).
    QFuture<void> forgetFiles(const QString& clientId);

    // The outbox copy of a file, when it lies inside "outbox/<clientId>/" (links resolved) and
    // exists; none otherwise, so a tampered state never sends another file.
    std::optional<QString> outboxCopy(const QString& clientId, const OutboxFile& file) const;

private:
    struct Writes;

    QString m_directory;
    SupportState m_state;
    std::shared_ptr<Writes> m_writes;
};

} // namespace sq
