/*
 * Fetches the server's timings index, compares the revision announced for each wanted recitation
 * with the newest one on the device, and stores the editions that are newer and pass the checks.
 * checkServer filters the index into a Check, whose next() works through the entries one at a
 * time; a failed entry is passed over and the rest still run. Revisions are read out of the
 * edition text by pattern and ordered by isNewerRevision. The root folder is settled on first use,
 * and the generation counter rises once a check has stored something.
 */
#include "packages/quran_audio/quran_audio_timing_updates.h"

#include "core/folders/app_folders.h"
#include "core/folders/atomic_file.h"
#include "core/json/json_value.h"
#include "core/net/http_client.h"
#include "packages/quran_audio/ayah_timing.h"
#include "packages/quran_audio/timing_fetch.h"
#include "packages/quran_audio/recitation.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>

#include <memory>

namespace sq {

using namespace Qt::StringLiterals;

namespace {

// Counted in UTF-16 units, not bytes.
constexpr qsizetype kHeadChars = 512;

// Builds "version/stamp" by pattern, without parsing the JSON: "version": 1 with "generated": "b"
// gives "1/b". The stamp is required; a missing version becomes 0, which isNewerRevision turns
// down as a candidate.
std::optional<QString> revisionIn(QStringView text)
{
    static const QRegularExpression generated(uR"re("generated"\s*:\s*"([^"]+)")re"_s);
    static const QRegularExpression version(uR"re("version"\s*:\s*([0-9]+))re"_s);
    const QRegularExpressionMatch stamp = generated.match(text);
    if (!stamp.hasMatch())
        return std::nullopt;
    const QRegularExpressionMatch v = version.match(text);
    return (v.hasMatch() ? v.captured(1) : u"0"_s) + u'/' + stamp.captured(1);
}

struct Parsed
{
    qint64 version = 0;
    QString stamp;
};

// Splits at the first slash, so "1/a/b" is version 1 with stamp "a/b". "/a" has no version and
// "x/a" no numeric one; both give none, like an absent revision.
std::optional<Parsed> parseRevision(const std::optional<QString>& revision)
{
    if (!revision)
        return std::nullopt;
    const qsizetype slash = revision->indexOf(u'/');
    if (slash <= 0)
        return std::nullopt;
    bool ok = false;
    const qint64 version = revision->left(slash).toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return Parsed{version, revision->mid(slash + 1)};
}

// A row is [ayah, start, end] with numbers in the first three places; further items are ignored.
// The end may equal the start but not precede it.
bool isAyahRow(const JsonValue& row)
{
    const JsonArray* items = row.toArray();
    if (!items || items->size() < 3 || !items->at(0).isNumber() || !items->at(1).isNumber() || !items->at(2).isNumber())
        return false;
    return *items->at(2).toDouble() >= *items->at(1).toDouble();
}

// One check in progress: the index's entries, taken one after another.
struct Check : std::enable_shared_from_this<Check>
{
    // Held as plain pointers, so the updates object and the client must outlive the whole check.
    QuranAudioTimingUpdates* updates = nullptr;
    HttpClient* http = nullptr;
    QUrl base;
    QuranAudioTimingUpdates::ShippedRevision shipped;
    QString root;
    int stepMs = 0;
    QList<QPair<QString, QString>> entries;
    QSet<QString> updated;

    // The index and the editions are fetched under the same limits.
    timing_fetch::FetchLimits limits() const { return {stepMs, stepMs, kTimingEditionMaxBytes}; }

    // Handles one entry and then calls itself for the following index, so there is one download at
    // a time. The end of the list yields the ids stored so far.
    QFuture<QSet<QString>> next(qsizetype index)
    {
        if (index >= entries.size())
            return QtFuture::makeReadyFuture(updated);
        // Each continuation holds this reference; without it the check could be destroyed while a
        // fetch is still pending.
        auto self = shared_from_this();
        const QString id = entries[index].first;
        QFuture<std::optional<QString>> shippedRevision;
        try {
            shippedRevision = shipped ? shipped(id) : QtFuture::makeReadyFuture(std::optional<QString>());
        } catch (...) {
            // A callback that throws outright skips this id, whereas a future that fails later
            // counts as "nothing packaged" below.
            return next(index + 1);
        }
        return shippedRevision
            .then([self, index, id](QFuture<std::optional<QString>> done) {
                // Taking the future instead of its value lets a failed lookup arrive here as an
                // exception from result().
                std::optional<QString> packaged;
                try {
                    packaged = done.result();
                } catch (...) {
                }
                const std::optional<QString> downloaded = self->updates->revision(id);
                // The newest edition on the device: the downloaded one if nothing is packaged or
                // it beats the packaged one, otherwise the packaged one. With packaged "1/b" and
                // downloaded "1/c", current is "1/c".
                const std::optional<QString> current =
                    !packaged || QuranAudioTimingUpdates::isNewerRevision(downloaded, packaged) ? downloaded : packaged;
                const QString announced = self->entries[index].second;
                // An equal revision is not newer, so an edition already held is not fetched again.
                if (!QuranAudioTimingUpdates::isNewerRevision(announced, current))
                    return self->next(index + 1);
                const QUrl url = timing_fetch::urlWithSegments(self->base, {id, u"ayahs.json"_s});
                return timing_fetch::fetch(*self->http, url, self->limits())
                    .then([self, index, id, announced](HttpResult result) {
                        // The body must carry exactly the announced revision; a file that does not
                        // match its index entry is dropped.
                        if (result.ok() && !timing_fetch::isRefused(result)
                            && QuranAudioTimingUpdates::checksOut(result.body, id, announced)) {
                            const QString path = self->root + u'/' + id + u"/ayahs.json"_s;
                            QString error;
                            // A failed write only leaves the id out of the result; the check goes
                            // on.
                            if (writeFileAtomically(path, result.body, &error, u".part"_s))
                                self->updated.insert(id);
                        }
                        return self->next(index + 1);
                    })
                    .unwrap();
            })
            .unwrap();
    }
};

} // namespace

QuranAudioTimingUpdates& QuranAudioTimingUpdates::instance()
{
    // No support folder means no root, which makes read() return none and checkServer finish
    // without a request.
    static QuranAudioTimingUpdates updates([]() -> std::optional<QString> {
        const QString support = AppFolders::appSupport();
        if (support.isEmpty())
            return std::nullopt;
        return support + u"/quran_audio_timings"_s;
    });
    return updates;
}

QuranAudioTimingUpdates::QuranAudioTimingUpdates(RootFolder root, int stepMs)
    : m_rootSource(std::move(root))
    , m_stepMs(stepMs)
{
}

std::optional<QString> QuranAudioTimingUpdates::rootFolder()
{
    // Exceptions are caught inside the call because one that escaped would leave the flag unset
    // and run the source again. A throwing source thus settles on no root for good.
    std::call_once(m_rootOnce, [this] {
        try {
            m_root = m_rootSource ? m_rootSource() : std::nullopt;
        } catch (...) {
            m_root.reset();
        }
    });
    return m_root;
}

std::optional<QString> QuranAudioTimingUpdates::read(const QString& id)
{
    // The id becomes a folder name in the path, so it is checked before the path is built.
    const std::optional<QString> root = rootFolder();
    if (!root || !isSafeRecitationId(id))
        return std::nullopt;
    QFile file(*root + u'/' + id + u"/ayahs.json"_s);
    // The size is tested before readAll, so an oversized file is not loaded into memory.
    if (!file.exists() || file.size() > kTimingEditionMaxBytes || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QString::fromUtf8(file.readAll());
}

std::optional<QString> QuranAudioTimingUpdates::revisionOf(QStringView text)
{
    // Tries the head first to avoid searching a long edition; the full text is searched only when
    // the head holds no stamp and there is more beyond it.
    if (std::optional<QString> head = revisionIn(text.left(kHeadChars)))
        return head;
    if (text.size() > kHeadChars)
        return revisionIn(text);
    return std::nullopt;
}

bool QuranAudioTimingUpdates::isNewerRevision(const std::optional<QString>& candidate,
                                              const std::optional<QString>& current)
{
    const std::optional<Parsed> c = parseRevision(candidate);
    // Any candidate of another format version is refused, even against a missing current revision.
    if (!c || c->version != 1)
        return false;
    const std::optional<Parsed> now = parseRevision(current);
    // An absent or unreadable current revision loses to any valid version 1 candidate.
    if (!now)
        return true;
    // Stamps are compared as text, not as numbers or times: "1/b" beats "1/a", and equal stamps
    // are not newer.
    if (c->version == now->version)
        return QString::compare(c->stamp, now->stamp, Qt::CaseSensitive) > 0;
    // The candidate is version 1 here, so it beats "0/z" but not "2/a".
    return c->version > now->version;
}

std::optional<QString> QuranAudioTimingUpdates::newerRevision(const std::optional<QString>& first,
                                                              const std::optional<QString>& second)
{
    // A tie keeps the first. When the first is none the second is returned as it is, which may
    // also be none.
    return !first || isNewerRevision(second, first) ? second : first;
}

QList<QPair<QString, QString>> QuranAudioTimingUpdates::parseIndexRevisions(QByteArrayView text)
{
    JsonLimits limits;
    limits.maxBytes = kTimingEditionMaxBytes;
    const JsonValue index = JsonValue::parseOrThrow(text, limits);
    QList<QPair<QString, QString>> revisions;
    const JsonObject* reciters = index.objectAt(u"reciters");
    if (!reciters)
        return revisions;
    for (const auto& [id, entry] : *reciters) {
        // Entries that are not objects or lack a text revision are left out; the others still
        // count.
        if (const std::optional<QString> revision = entry.stringAt(u"revision"); revision && entry.isObject())
            revisions.append({id, *revision});
    }
    return revisions;
}

// One bad part rejects the whole edition, so a stored file is never a partial one.
bool QuranAudioTimingUpdates::checksOut(QByteArrayView text, const QString& id, const QString& revision)
{
    JsonLimits limits;
    limits.maxBytes = kTimingEditionMaxBytes;
    const std::optional<JsonValue> document = JsonValue::parse(text, nullptr, limits);
    if (!document || !document->isObject() || document->stringAt(u"reciter_id") != id)
        return false;
    // Uses the same reading that revision() later applies to the stored file, so the two agree. A
    // text without a stamp yields none and fails here.
    if (revisionOf(QString::fromUtf8(text)) != revision)
        return false;
    const JsonObject* surahs = document->objectAt(u"surahs");
    if (!surahs || surahs->isEmpty())
        return false;
    for (const auto& [key, rows] : *surahs) {
        bool isNumber = false;
        const int surah = key.toInt(&isNumber);
        const JsonArray* list = rows.toArray();
        // Keys must be surah numbers from 1 to 114, each with an array. An empty array passes, as
        // there is no row to refuse.
        if (!isNumber || surah < 1 || surah > 114 || !list)
            return false;
        for (const JsonValue& row : *list) {
            if (!isAyahRow(row))
                return false;
        }
    }
    return true;
}

QFuture<QSet<QString>> QuranAudioTimingUpdates::checkServer(HttpClient& http, const QUrl& timingsBase,
                                                            ShippedRevision shipped, const QStringList& ids)
{
    const std::optional<QString> root = rootFolder();
    if (!root)
        return QtFuture::makeReadyFuture(QSet<QString>());
    // Must be owned by a shared_ptr, since next() calls shared_from_this().
    auto check = std::make_shared<Check>();
    check->updates = this;
    check->http = &http;
    check->base = timingsBase;
    check->shipped = std::move(shipped);
    check->root = *root;
    check->stepMs = m_stepMs;
    const QUrl indexUrl = timing_fetch::urlWithSegments(timingsBase, {u"index.json"_s});
    return timing_fetch::fetch(http, indexUrl, check->limits())
        .then([check, ids](HttpResult result) {
            if (!result.ok() || timing_fetch::isRefused(result))
                return QtFuture::makeReadyFuture(QSet<QString>());
            try {
                for (const auto& entry : parseIndexRevisions(result.body)) {
                    // Only requested ids are kept, in index order. Unsafe ones are dropped here
                    // because they would become part of the address and the file path.
                    if (ids.contains(entry.first) && isSafeRecitationId(entry.first))
                        check->entries.append(entry);
                }
            } catch (...) {
                // An index that is not valid JSON ends the check with no updates instead of a
                // failed future.
                return QtFuture::makeReadyFuture(QSet<QString>());
            }
            return check->next(0);
        })
        .unwrap()
        .then([this](QSet<QString> updated) {
            // Raised once per check, however many editions were stored, and after the last write,
            // so a reader who sees the new value finds the files in place.
            if (!updated.isEmpty())
                ++m_generation;
            return updated;
        });
}

} // namespace sq
