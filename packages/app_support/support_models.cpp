/*
 * Turns the support conversation's records into JSON and back, and holds the rules for file types,
 * size limits, ids and the texts about failed files. A reader first insists on a JSON object, then
 * takes it key by key: a required key that fails raises, an optional one falls back to a default
 * or to none. Lists go through listOf, which calls the element's own fromJson, so one bad
 * attachment or file fails the message around it. The writers use the same keys and words, so a
 * change on one side needs the same change on the other.
 */
#include "packages/app_support/support_models.h"

#include "packages/app_support/internal/support_json.h"

#include <QtCore/QHash>

#include <cmath>

namespace sq {

using namespace support_internal;

namespace {

// Being 64-bit, it makes the products and sums below 64-bit too, so the size of a file of several
// gigabytes does not overflow them.
constexpr qint64 kMiB = 1024 * 1024;

// Extensions are written in lower case and without the dot, because supportMimeTypeForName lowers
// the name's extension before comparing. A type may stand in several rows (mp4 and m4v share one);
// the first row that matches an extension wins.
struct MimeRow
{
    const char* extension;
    const char* type;
};

// The composer's table: every type the service accepts, by extension.
constexpr MimeRow kMimeTable[] = {
    {"jpg", "image/jpeg"},  {"jpeg", "image/jpeg"},       {"png", "image/png"},   {"heic", "image/heic"},
    {"heif", "image/heif"}, {"webp", "image/webp"},       {"gif", "image/gif"},   {"mp4", "video/mp4"},
    {"mov", "video/quicktime"}, {"m4v", "video/mp4"},     {"webm", "video/webm"}, {"3gp", "video/3gpp"},
    {"mkv", "video/x-matroska"}, {"mp3", "audio/mpeg"},   {"m4a", "audio/mp4"},   {"aac", "audio/aac"},
    {"ogg", "audio/ogg"},   {"opus", "audio/opus"},       {"wav", "audio/wav"},   {"amr", "audio/amr"},
    {"pdf", "application/pdf"}, {"txt", "text/plain"},    {"zip", "application/zip"},
};

// Built on the first call and kept until the program ends, so the reference handed out stays
// valid.
const QString& octetStream()
{
    static const QString type = QStringLiteral("application/octet-stream");
    return type;
}

const JsonObject& objectOf(const JsonValue& value, const char* what)
{
    const JsonObject* object = value.toObject();
    // formatFault must not return: the line after it dereferences the pointer that was just found
    // null.
    if (!object)
        formatFault(QStringLiteral("%1: expected an object").arg(QLatin1String(what)));
    return *object;
}

// An absent id is fine and gives none, but one that is present and malformed, such as "a/b",
// raises instead of being dropped.
std::optional<QString> optionalServiceId(const JsonObject& object, const char* key)
{
    std::optional<QString> id = optionalText(object, key);
    if (id && !isSupportServiceId(*id))
        formatFault(QStringLiteral("\"%1\": not an id").arg(QLatin1String(key)));
    return id;
}

// A missing key and an explicit null both mean an empty list; any other value that is not an array
// raises. An item that cannot be read raises too, so there is no partly read list.
template <class T>
QList<T> listOf(const JsonObject& object, const char* key)
{
    const JsonValue* value = object.find(QLatin1String(key));
    if (!value || value->isNull())
        return {};
    const JsonArray* array = value->toArray();
    if (!array)
        formatFault(QStringLiteral("\"%1\": expected a list").arg(QLatin1String(key)));
    QList<T> items;
    items.reserve(array->size());
    for (const JsonValue& item : *array)
        items.append(T::fromJson(item));
    return items;
}

template <class T>
JsonArray arrayOf(const QList<T>& items)
{
    JsonArray array;
    array.reserve(items.size());
    for (const T& item : items)
        array.append(item.toJson());
    return array;
}

// Lower-case ASCII letters and digits pass in any case; the flags add upper case and "_" or "-".
// Letters and digits of other scripts fail. Empty text gives true, so callers check the length
// themselves.
bool matchesIdCharacters(QStringView text, bool upperToo, bool punctuation)
{
    for (QChar c : text) {
        const char16_t u = c.unicode();
        const bool ok = (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || (upperToo && u >= 'A' && u <= 'Z')
                        || (punctuation && (u == '_' || u == '-'));
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

QString supportFileKindName(SupportFileKind kind)
{
    // There is no default case, so a compiler that warns about unhandled enum values points here
    // when a kind is added.
    switch (kind) {
    case SupportFileKind::image: return QStringLiteral("image");
    case SupportFileKind::video: return QStringLiteral("video");
    case SupportFileKind::audio: return QStringLiteral("audio");
    case SupportFileKind::voice: return QStringLiteral("voice");
    case SupportFileKind::file: break;
    }
    return QStringLiteral("file");
}

SupportFileKind supportFileKindOf(const std::optional<QString>& name)
{
    if (!name)
        return SupportFileKind::file;
    // A new kind has to be added to this list as well, or its stored name reads back as `file`.
    // The comparison is exact: "Image" is not "image".
    for (SupportFileKind kind : {SupportFileKind::image, SupportFileKind::video, SupportFileKind::audio, SupportFileKind::voice}) {
        if (*name == supportFileKindName(kind))
            return kind;
    }
    return SupportFileKind::file;
}

SupportFileKind supportFileKindForType(QStringView mimeType)
{
    if (mimeType.startsWith(u"image/"))
        return SupportFileKind::image;
    if (mimeType.startsWith(u"video/"))
        return SupportFileKind::video;
    if (mimeType.startsWith(u"audio/"))
        return SupportFileKind::audio;
    return SupportFileKind::file;
}

QString supportMimeTypeForName(QStringView fileName)
{
    // The last segment of a path, with either separator (Windows paths use backslashes).
    const qsizetype slash = qMax(fileName.lastIndexOf(u'/'), fileName.lastIndexOf(u'\\'));
    // Without a separator `slash` is -1, so this keeps the whole name. Cutting the folders off
    // first matters for "dir.zip/readme": the dot belongs to the folder, and the file has no
    // extension.
    const QStringView last = fileName.mid(slash + 1);
    const qsizetype dot = last.lastIndexOf(u'.');
    if (dot < 0)
        return octetStream();
    // Only the part after the last dot counts: "Photo.JPG" gives "jpg" and so image/jpeg,
    // "a.tar.gz" gives "gz", which has no row. A name that ends in a dot gives an empty extension,
    // which matches nothing.
    const QString extension = last.mid(dot + 1).toString().toLower();
    for (const MimeRow& row : kMimeTable) {
        if (extension == QLatin1String(row.extension))
            return QString::fromLatin1(row.type);
    }
    return octetStream();
}

// An exact, case-sensitive comparison. The octet-stream fallback of supportMimeTypeForName has no
// row, so a name with an unknown extension yields a type that is refused here.
bool isSupportMimeType(QStringView mimeType)
{
    for (const MimeRow& row : kMimeTable) {
        if (mimeType == QLatin1String(row.type))
            return true;
    }
    return false;
}

// The limits count in MiB, so a video may have 95 * 1048576 = 99614720 bytes. uploadFile compares
// against the same numbers before it sends anything.
qint64 supportMaxBytes(SupportFileKind kind)
{
    switch (kind) {
    case SupportFileKind::image: return 20 * kMiB;
    case SupportFileKind::video: return 95 * kMiB;
    case SupportFileKind::audio: return 40 * kMiB;
    case SupportFileKind::voice: return 20 * kMiB;
    case SupportFileKind::file: break;
    }
    return 40 * kMiB;
}

QString supportMegabytes(qint64 bytes)
{
    // Rounding up keeps a file just over its limit from showing the limit itself: 20971521 bytes
    // give (20971521 + 1048575) / 1048576 = 21, next to a limit of 20. Zero and negative sizes
    // give 0.
    const qint64 whole = bytes <= 0 ? 0 : (bytes + kMiB - 1) / kMiB;
    return QString::number(whole);
}

QString supportTooLargeText(SupportFileKind kind, std::optional<qint64> size)
{
    // The leading space belongs to this part, so the sentence closes without a gap when no size is
    // known.
    const QString sizePart = size ? QStringLiteral(" (") + supportMegabytes(*size) + QStringLiteral(" ميغابايت)") : QString();
    const QString limit = supportMegabytes(supportMaxBytes(kind));
    switch (kind) {
    case SupportFileKind::video:
        return QStringLiteral("الفيديو كبير") + sizePart + QStringLiteral(". أرسل مقطعًا أقصر لا يتجاوز ") + limit
               + QStringLiteral(" ميغابايت، أو ضع رابطه في رسالة.");
    case SupportFileKind::image:
        return QStringLiteral("الصورة كبيرة") + sizePart + QStringLiteral(". أرسل صورة لا تتجاوز ") + limit
               + QStringLiteral(" ميغابايت.");
    // Audio and voice share the wording but not the number: `limit` was taken from the kind above,
    // 40 for audio and 20 for voice.
    case SupportFileKind::audio:
    case SupportFileKind::voice:
        return QStringLiteral("المقطع الصوتي كبير") + sizePart + QStringLiteral(". أرسل مقطعًا أقصر لا يتجاوز ") + limit
               + QStringLiteral(" ميغابايت، أو ضع رابطه في رسالة.");
    case SupportFileKind::file: break;
    }
    return QStringLiteral("الملف كبير") + sizePart + QStringLiteral(". أرسل ملفًا لا يتجاوز ") + limit
           + QStringLiteral(" ميغابايت، أو ضع رابطه في رسالة.");
}

// The errors are matched word for word, so these strings must stay equal to the ones stored in
// OutboxMessage::error. "file too large" and "file missing" are raised by the outbox sender's
// uploadFile.
std::optional<QString> supportFailureText(const std::optional<QString>& error, std::optional<SupportFileKind> kind)
{
    if (!error)
        return std::nullopt;
    // Without a kind the text is the one for plain files, with their limit of 40.
    if (*error == u"file too large")
        return supportTooLargeText(kind.value_or(SupportFileKind::file));
    if (*error == u"thread storage is full")
        return QStringLiteral("امتلأت مساحة الملفات في هذه المحادثة. أرسل رابطًا للملف بدلًا منه.");
    if (*error == u"file type not accepted")
        return QStringLiteral("هذا النوع من الملفات لا يُقبل. أرسله بصيغة أخرى، أو ضع رابطه في رسالة.");
    if (*error == u"file missing")
        return QStringLiteral("لم يعد الملف موجودًا على الجهاز. احذف الرسالة وأرفقه من جديد.");
    return std::nullopt;
}

bool isSupportServiceId(QStringView id)
{
    // The emptiness test is needed because matchesIdCharacters accepts empty text.
    return !id.isEmpty() && id.size() <= 128 && matchesIdCharacters(id, true, true);
}

bool isSupportToken(QStringView token)
{
    if (token.isEmpty() || token.size() > 512)
        return false;
    for (QChar c : token) {
        // Printable ASCII: no control character (CR and LF above all), nothing past "~".
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    }
    return true;
}

bool isSupportClientId(QStringView clientId)
{
    // Refusing upper case means no two valid ids differ by case alone, which a file system that
    // ignores case would turn into one folder.
    return clientId.size() == 20 && matchesIdCharacters(clientId, false, false);
}

std::optional<qint64> supportWholeNumber(const JsonValue& value)
{
    // Whole numbers are taken as they are, before the detour over double, which would round large
    // ones.
    if (std::optional<qint64> whole = value.toInt64())
        return whole;
    std::optional<double> real = value.toDouble();
    // The bound lies just under 2^53 (about 9.007e15), up to which a double holds each whole
    // number exactly, and it keeps the cast below within qint64. NaN and infinity are refused
    // first.
    if (!real || !std::isfinite(*real) || std::fabs(*real) >= 9.0e15)
        return std::nullopt;
    // Cuts towards zero: 12.9 gives 12 and -3.7 gives -3.
    return qint64(std::trunc(*real));
}

// --- records ---------------------------------------------------------------------------------

SupportAttachment SupportAttachment::fromJson(const JsonValue& value)
{
    const JsonObject& o = objectOf(value, "attachment");
    SupportAttachment a;
    // The id is the one key an attachment cannot do without; a missing name, type or size becomes
    // empty or 0.
    a.id = requiredServiceId(o, "id");
    a.name = optionalText(o, "name").value_or(QString());
    a.type = optionalText(o, "type").value_or(QString());
    a.size = optionalNumber(o, "size").value_or(0);
    a.kind = supportFileKindOf(optionalText(o, "kind"));
    // Duration, width and height stay none when missing, so "not given" remains distinct from 0.
    a.duration = optionalNumber(o, "duration");
    a.width = optionalNumber(o, "width");
    a.height = optionalNumber(o, "height");
    a.poster = o.value(u"poster").toBool().value_or(false);
    return a;
}

JsonObject SupportAttachment::toJson() const
{
    JsonObject o{{QStringLiteral("id"), id},
                 {QStringLiteral("name"), name},
                 {QStringLiteral("type"), type},
                 {QStringLiteral("size"), size},
                 {QStringLiteral("kind"), supportFileKindName(kind)}};
    // Optional values that are absent are left out here, whereas the message and outbox writers
    // put a null in their place.
    if (duration)
        o.insert(QStringLiteral("duration"), *duration);
    if (width)
        o.insert(QStringLiteral("width"), *width);
    if (height)
        o.insert(QStringLiteral("height"), *height);
    if (poster)
        o.insert(QStringLiteral("poster"), true);
    return o;
}

SupportMessage SupportMessage::fromJson(const JsonValue& value)
{
    const JsonObject& o = objectOf(value, "message");
    SupportMessage m;
    m.seq = requiredNumber(o, "seq");
    m.id = requiredText(o, "id");
    m.clientId = optionalText(o, "clientId");
    // Only the exact word "staff" marks a reply from staff; a missing or different sender counts
    // as the user.
    m.fromStaff = o.value(u"from").toString() == std::optional<QString>(QStringLiteral("staff"));
    m.via = optionalText(o, "via");
    m.text = optionalText(o, "text").value_or(QString());
    m.atMs = optionalNumber(o, "at").value_or(0);
    m.attachments = listOf<SupportAttachment>(o, "attachments");
    return m;
}

JsonObject SupportMessage::toJson() const
{
    return JsonObject{{QStringLiteral("seq"), seq},
                      {QStringLiteral("id"), id},
                      {QStringLiteral("clientId"), textOrNull(clientId)},
                      {QStringLiteral("from"), fromStaff ? QStringLiteral("staff") : QStringLiteral("user")},
                      {QStringLiteral("via"), textOrNull(via)},
                      {QStringLiteral("text"), text},
                      {QStringLiteral("at"), atMs},
                      {QStringLiteral("attachments"), arrayOf(attachments)}};
}

OutboxFile OutboxFile::fromJson(const JsonValue& value)
{
    const JsonObject& o = objectOf(value, "outbox file");
    OutboxFile f;
    f.path = requiredText(o, "path");
    // The fallbacks for name and type equal the defaults of the struct, so an entry without them
    // reads like a freshly made OutboxFile.
    f.name = optionalText(o, "name").value_or(QStringLiteral("file"));
    f.type = optionalText(o, "type").value_or(octetStream());
    f.size = optionalNumber(o, "size").value_or(0);
    f.kind = supportFileKindOf(optionalText(o, "kind"));
    // Both ids are checked as they are read, because they later go into requests to the service; a
    // malformed one fails the whole outbox message.
    f.uploadedId = optionalServiceId(o, "uploadedId");
    f.slotId = optionalServiceId(o, "slotId");
    return f;
}

JsonObject OutboxFile::toJson() const
{
    return JsonObject{{QStringLiteral("path"), path},
                      {QStringLiteral("name"), name},
                      {QStringLiteral("type"), type},
                      {QStringLiteral("size"), size},
                      {QStringLiteral("kind"), supportFileKindName(kind)},
                      {QStringLiteral("uploadedId"), textOrNull(uploadedId)},
                      {QStringLiteral("slotId"), textOrNull(slotId)}};
}

OutboxMessage OutboxMessage::fromJson(const JsonValue& value)
{
    const JsonObject& o = objectOf(value, "outbox message");
    OutboxMessage m;
    m.clientId = requiredText(o, "clientId");
    m.text = optionalText(o, "text").value_or(QString());
    m.files = listOf<OutboxFile>(o, "files");
    m.createdAtMs = optionalNumber(o, "createdAt").value_or(0);
    // Bounded while still 64-bit, because the field is an int: a stored 5000000000 becomes 1000000
    // and -3 becomes 0.
    m.attempts = int(qBound(qint64(0), optionalNumber(o, "attempts").value_or(0), qint64(1'000'000)));
    // Any state but "failed" reads as waiting, so a message with an unknown state is sent again
    // and not left lying.
    m.state = o.value(u"state").toString() == std::optional<QString>(QStringLiteral("failed")) ? OutboxState::failed
                                                                                                : OutboxState::waiting;
    m.error = optionalText(o, "error");
    return m;
}

JsonObject OutboxMessage::toJson() const
{
    return JsonObject{{QStringLiteral("clientId"), clientId},
                      {QStringLiteral("text"), text},
                      {QStringLiteral("files"), arrayOf(files)},
                      {QStringLiteral("createdAt"), createdAtMs},
                      {QStringLiteral("attempts"), attempts},
                      {QStringLiteral("state"), state == OutboxState::failed ? QStringLiteral("failed") : QStringLiteral("waiting")},
                      {QStringLiteral("error"), textOrNull(error)}};
}

// Returns a changed copy and leaves this message as it was; the caller has to put the copy into
// the outbox itself.
OutboxMessage OutboxMessage::withAttempts(int value) const
{
    OutboxMessage copy = *this;
    copy.attempts = value;
    return copy;
}

// The error is replaced together with the state, so passing none clears an earlier one.
OutboxMessage OutboxMessage::withState(OutboxState value, std::optional<QString> errorText) const
{
    OutboxMessage copy = *this;
    copy.state = value;
    copy.error = std::move(errorText);
    return copy;
}

OutboxMessage OutboxMessage::withFiles(QList<OutboxFile> value) const
{
    OutboxMessage copy = *this;
    copy.files = std::move(value);
    return copy;
}

// Clears the error text alone; a failed message stays failed until withState changes that.
OutboxMessage OutboxMessage::withoutError() const
{
    OutboxMessage copy = *this;
    copy.error.reset();
    return copy;
}

} // namespace sq
