#pragma once

// The records of the support conversation: the thread's messages as the sync service returns
// them, the user's messages waiting in the outbox, the kinds of attachment with their limits,
// and the texts the chat shows about them. Read and written through JsonValue; a reader that
// finds a required key missing or of the wrong type raises SupportFormatError.

#include "core/json/json_value.h"
#include "core/platform/error.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringView>

#include <optional>

namespace sq {

// A reply or a stored state that lacks a key or holds a value of the wrong type. Not a
// SupportApiException: the caller's state is left as it was.
SQ_DECLARE_ERROR(SupportFormatError);

enum class SupportFileKind { image, video, audio, voice, file };

QString supportFileKindName(SupportFileKind kind);
// The kind of that name; `file` for any other text or none.
SupportFileKind supportFileKindOf(const std::optional<QString>& name);
// "image/…" is image, "video/…" video, "audio/…" audio, anything else file (voice is only
// ever given by the recorder).
SupportFileKind supportFileKindForType(QStringView mimeType);

// The MIME type of a file name by its lower-case extension, from the composer's table;
// "application/octet-stream" for any other extension or none. What the user's system claims
// about a file is never asked.
QString supportMimeTypeForName(QStringView fileName);
// Whether the type is one of the table's (the types the service accepts).
bool isSupportMimeType(QStringView mimeType);

// The largest accepted file of a kind, in bytes (a file of exactly this size is accepted).
qint64 supportMaxBytes(SupportFileKind kind);
// The size in MiB rounded up, as decimal text: 1 byte gives "1", 20971520 gives "20".
QString supportMegabytes(qint64 bytes);
// The message shown when a file is over its kind's limit; with a size, the size is named.
QString supportTooLargeText(SupportFileKind kind, std::optional<qint64> size = std::nullopt);
// The explanation of an outbox message's error, or none when there is none to give.
std::optional<QString> supportFailureText(const std::optional<QString>& error,
                                          std::optional<SupportFileKind> kind = std::nullopt);

// Ids the service hands out become parts of paths and headers: 1 to 128 letters, digits, "_"
// or "-".
bool isSupportServiceId(QStringView id);
// A thread token goes into a header: printable ASCII, at most 512 characters.
bool isSupportToken(QStringView token);
// A message's clientId names its outbox folder: 20 lower-case letters or digits.
bool isSupportClientId(QStringView clientId);

enum class OutboxState { waiting, failed };

struct SupportAttachment
{
    QString id;
    QString name;
    QString type;
    qint64 size = 0;
    SupportFileKind kind = SupportFileKind::file;
    std::optional<qint64> duration; // milliseconds
    std::optional<qint64> width;
    std::optional<qint64> height;
    bool poster = false;

    static SupportAttachment fromJson(const JsonValue& value);
    JsonObject toJson() const;
    bool operator==(const SupportAttachment&) const = default;
};

struct SupportMessage
{
    qint64 seq = 0;
    QString id;
    std::optional<QString> clientId;
    bool fromStaff = false;
    std::optional<QString> via;
    QString text;
    qint64 atMs = 0; // milliseconds since the epoch
    QList<SupportAttachment> attachments;

    static SupportMessage fromJson(const JsonValue& value);
    JsonObject toJson() const;
    bool operator==(const SupportMessage&) const = default;
};

struct OutboxFile
{
    QString path;
    QString name = QStringLiteral("file");
    QString type = QStringLiteral("application/octet-stream");
    qint64 size = 0; // bytes of the outbox copy
    SupportFileKind kind = SupportFileKind::file;
    std::optional<QString> uploadedId; // set once the file is on the service whole
    std::optional<QString> slotId;     // the upload reserved on the service

    static OutboxFile fromJson(const JsonValue& value);
    JsonObject toJson() const;
    bool operator==(const OutboxFile&) const = default;
};

struct OutboxMessage
{
    QString clientId;
    QString text;
    QList<OutboxFile> files;
    qint64 createdAtMs = 0;
    int attempts = 0;
    OutboxState state = OutboxState::waiting;
    std::optional<QString> error;

    static OutboxMessage fromJson(const JsonValue& value);
    JsonObject toJson() const;
    bool operator==(const OutboxMessage&) const = default;

    // clientId, text and createdAt never change; the rest is replaced in a copy.
    OutboxMessage withAttempts(int value) const;
    OutboxMessage withState(OutboxState value, std::optional<QString> errorText) const;
    OutboxMessage withFiles(QList<OutboxFile> value) const;
    OutboxMessage withoutError() const;
};

// A number of a reply or a stored file, truncated to a whole number (JSON numbers may be
// written as reals). None when missing or not a finite number in range.
std::optional<qint64> supportWholeNumber(const JsonValue& value);

} // namespace sq
