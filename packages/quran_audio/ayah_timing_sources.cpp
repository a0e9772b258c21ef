/*
 * Looks up the ayah timings of one voice's surah in four places: a local JSON file, packaged or
 * downloaded JSON, a published per-surah address and a query API. The memos take one string as
 * key, so id and surah travel joined by a colon and the loaders split them again. Local files are
 * read and parsed through runInWorker, and the two QObject repositories bring the answer back to
 * their own thread with onThreadOf. In the asset repository, followGeneration() has to run before
 * a memo that may hold downloaded data is read, or an outdated answer comes back.
 */
#include "packages/quran_audio/ayah_timing_sources.h"

#include "core/assets/asset_bundle.h"
#include "core/async/run_in_worker.h"
#include "core/async/shared_result.h"
#include "core/net/http_client.h"
#include "packages/quran_audio/timing_fetch.h"
#include "packages/quran_audio/quran_audio_error.h"
#include "packages/quran_audio/quran_audio_source_provider.h"
#include "packages/quran_audio/quran_audio_timing_updates.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QUrlQuery>

namespace sq {

using namespace Qt::StringLiterals;
using timing_fetch::askSafely;
using timing_fetch::noneOnFailure;

namespace {

// Raised for every kind of miss in the published source, so that its memo sees a failure and not
// an answer worth keeping.
SQ_DECLARE_ERROR(NoTimings);

constexpr qsizetype kRevisionHeadBytes = 512;

struct SurahOfKey
{
    QString id;
    int surah = 0;
};

// Splits at the last colon, so an id may itself hold colons: "a:b:12" gives "a:b" and 12. A tail
// that is not a number gives surah 0.
SurahOfKey splitKey(const QString& key)
{
    const qsizetype colon = key.lastIndexOf(u':');
    return {key.left(colon), key.mid(colon + 1).toInt()};
}

std::optional<SurahAyahTimings> readTimingFile(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    QFile file(path);
    // An empty file counts as no timings, so it has to be sorted out here, before the parser would
    // reject it.
    if (!file.exists() || file.size() == 0)
        return std::nullopt;
    // The size is checked before opening, so an oversized file is never loaded into memory.
    if (file.size() > kSurahTimingMaxBytes)
        throw QuranAudioException(u"Invalid Quran timing JSON at "_s + path + u": the file is too large"_s);
    if (!file.open(QIODevice::ReadOnly))
        throw QuranAudioException(u"Cannot read Quran timing file "_s + path + u": "_s + file.errorString());
    const JsonValue document = decodeTimingJson(file.readAll(), path);
    if (!document.isObject())
        throw QuranAudioException(u"Invalid Quran timing document at "_s + path);
    return SurahAyahTimings::fromJson(document);
}

// Looks for the revision in the first 512 bytes, which spares decoding a large file to find a
// short field. The whole text is searched only when the head gave nothing and there is more than
// the head: for a 300-byte file a second search would see the same text again.
std::optional<QString> revisionOfBytes(const QByteArray& bytes)
{
    if (std::optional<QString> head = QuranAudioTimingUpdates::revisionOf(QString::fromUtf8(bytes.left(kRevisionHeadBytes))))
        return head;
    if (bytes.size() > kRevisionHeadBytes)
        return QuranAudioTimingUpdates::revisionOf(QString::fromUtf8(bytes));
    return std::nullopt;
}

// The same answer, delivered on the context's thread (loads may finish on a worker).
template <class T>
QFuture<T> onThreadOf(QObject* context, QFuture<T> future)
{
    // A failed future skips this step and passes its exception on. If the context is destroyed
    // first, the returned future is cancelled.
    return future.then(context, [](T value) { return value; });
}

std::optional<QByteArray> readAssetIfPresent(const QString& key)
{
    if (!AssetBundle::exists(key))
        return std::nullopt;
    return AssetBundle::read(key);
}

} // namespace

// --- file -------------------------------------------------------------------------------

FileQuranAudioMetadataRepository::FileQuranAudioMetadataRepository(QuranAudioSourceProvider& provider, QObject* parent)
    : QObject(parent)
    , m_provider(provider)
{
}

FileQuranAudioMetadataRepository::~FileQuranAudioMetadataRepository() = default;

QFuture<std::optional<SurahAyahTimings>> FileQuranAudioMetadataRepository::getSurahTimings(const QString& id, int surah)
{
    return askSafely<std::optional<SurahAyahTimings>>([&] {
        m_provider.getRecitation(id);
        const QString key = surahKey(id, surah);
        // The context argument makes fromPath() run on this object's thread, which matters because
        // m_entries has no lock. The continuation itself returns a future, so unwrap() flattens
        // the two levels into one.
        return m_provider.getLocalTimingPath(id, surah)
            .then(this, [this, key](std::optional<QString> path) { return fromPath(key, path); })
            .unwrap();
    });
}

// Keeps one entry per key and reuses its load, whatever came of it, while path and modification
// time both match. A voice without a file is remembered too, as an empty path with no time; once a
// download supplies a path, the comparison fails and the file is read.
QFuture<std::optional<SurahAyahTimings>> FileQuranAudioMetadataRepository::fromPath(const QString& key,
                                                                                   const std::optional<QString>& path)
{
    Entry entry;
    entry.path = path.value_or(QString());
    if (!entry.path.isEmpty()) {
        const QDateTime modified = QFileInfo(entry.path).lastModified();
        // A missing file has no valid time, so the field stays unset. When the file appears later
        // under the same path, its time differs from the unset one and the old entry no longer
        // matches.
        if (modified.isValid())
            entry.modified = modified;
    }
    if (const auto it = m_entries.constFind(key);
        it != m_entries.cend() && it->path == entry.path && it->modified == entry.modified)
        return onThreadOf(this, it->load->future());
    const QString file = entry.path;
    entry.load = SharedResult<std::optional<SurahAyahTimings>>::follow(
        runInWorker(u"ayah timing file"_s, [file] { return readTimingFile(file); }, WorkerPlacement::InlineInTestMode));
    // Stored without waiting for the read, so requests that come meanwhile share it. An older
    // entry under this key is replaced.
    m_entries.insert(key, entry);
    return onThreadOf(this, entry.load->future());
}

QFuture<std::optional<AyahTiming>> FileQuranAudioMetadataRepository::getAyahTiming(const QString& id, int surah, int ayah)
{
    return askSafely<std::optional<AyahTiming>>([&] {
        m_provider.validateAyah(id, surah, ayah);
        return ayahFromSurah(id, surah, ayah);
    });
}

// --- asset ------------------------------------------------------------------------------

AssetQuranAudioMetadataRepository::AssetQuranAudioMetadataRepository(QuranAudioSourceProvider& provider,
                                                                     QuranAudioTimingUpdates& updates, QObject* parent)
    : QObject(parent)
    , m_provider(provider)
    , m_updates(updates)
    , m_surahs([this](const QString& key) { return loadSurah(key); }, MemoFailure::Keep)
    , m_compact([this](const QString& id) { return loadCompact(id); }, MemoFailure::Keep)
    , m_shipped(
          [](const QString& id) {
              // Depends on packaged data alone and captures only the id, so this memo needs no
              // reset when a download arrives.
              return runInWorker(
                  u"shipped timing revision"_s,
                  [id]() -> std::optional<QString> {
                      const std::optional<QByteArray> bytes = readAssetIfPresent(kFolder + u'/' + id + u"/ayahs.json"_s);
                      return bytes ? revisionOfBytes(*bytes) : std::nullopt;
                  },
                  WorkerPlacement::InlineInTestMode);
          },
          MemoFailure::Keep)
    , m_bundled(
          [this](const QString& id) {
              // Builds on the m_shipped memo, so the packaged file is not read again after a
              // reset. The continuation has no context and may run on the worker that finished the
              // read, which is why bundledRevision() passes the result through onThreadOf.
              QuranAudioTimingUpdates* updates = &m_updates;
              return m_shipped.get(id).then([updates, id](std::optional<QString> shipped) {
                  return QuranAudioTimingUpdates::newerRevision(shipped, updates->revision(id));
              });
          },
          MemoFailure::Keep)
{
    // Starting from the current generation keeps the first request from resetting memos that are
    // still empty.
    m_seenGeneration = m_updates.generation();
}

AssetQuranAudioMetadataRepository::~AssetQuranAudioMetadataRepository() = default;

// Drops what may come from a downloaded edition. m_surahs has to go along with m_compact, because
// its answers can be copies taken from the compact map; m_shipped stays. When the generation goes
// from 3 to 4, the first call resets and later ones return early.
void AssetQuranAudioMetadataRepository::followGeneration()
{
    const int generation = m_updates.generation();
    if (generation == m_seenGeneration)
        return;
    m_seenGeneration = generation;
    m_surahs.resetAll();
    m_compact.resetAll();
    m_bundled.resetAll();
}

QFuture<std::optional<SurahAyahTimings>> AssetQuranAudioMetadataRepository::getSurahTimings(const QString& id, int surah)
{
    return askSafely<std::optional<SurahAyahTimings>>([&] {
        m_provider.getRecitation(id);
        followGeneration();
        return onThreadOf(this, m_surahs.get(surahKey(id, surah)));
    });
}

// A per-surah file wins over the compact one. If it exists but is invalid the load fails, with no
// second try in the compact file.
QFuture<std::optional<SurahAyahTimings>> AssetQuranAudioMetadataRepository::loadSurah(const QString& key)
{
    const auto [id, surah] = splitKey(key);
    const QString asset = kFolder + u'/' + id + u'/' + surahFileStem(surah) + u".json"_s;
    if (AssetBundle::exists(asset)) {
        return runInWorker(
            u"packaged ayah timings"_s,
            [asset]() -> std::optional<SurahAyahTimings> {
                const JsonValue document = decodeTimingJson(AssetBundle::read(asset), asset);
                if (!document.isObject())
                    throw QuranAudioException(u"Invalid Quran timing document at "_s + asset);
                return SurahAyahTimings::fromJson(document);
            },
            WorkerPlacement::InlineInTestMode);
    }
    // The compact map is memoised by voice, so one parse serves all the surahs that have no file
    // of their own. Both a missing map and a surah absent from it answer none.
    return m_compact.get(id).then([surah = surah](CompactMap map) -> std::optional<SurahAyahTimings> {
        if (!map)
            return std::nullopt;
        const auto it = map->constFind(surah);
        return it == map->cend() ? std::nullopt : std::optional<SurahAyahTimings>(*it);
    });
}

// Starts from the packaged text and swaps in the downloaded one only when its revision is newer,
// so an app update that ships later timings is not overruled by an old download.
QFuture<AssetQuranAudioMetadataRepository::CompactMap> AssetQuranAudioMetadataRepository::loadCompact(const QString& id)
{
    QuranAudioTimingUpdates* updates = &m_updates;
    return runInWorker(
        u"packaged compact timings"_s,
        [id, updates]() -> CompactMap {
            const QString asset = kFolder + u'/' + id + u"/ayahs.json"_s;
            std::optional<QByteArray> text = readAssetIfPresent(asset);
            QString label = asset;
            if (const std::optional<QString> downloaded = updates->read(id)) {
                // Without a packaged file there is no revision to compare, and the download is
                // checked against none.
                const std::optional<QString> packagedRevision = text ? revisionOfBytes(*text) : std::nullopt;
                if (QuranAudioTimingUpdates::isNewerRevision(QuranAudioTimingUpdates::revisionOf(*downloaded),
                                                             packagedRevision)) {
                    text = downloaded->toUtf8();
                    // The label goes with the text, so a parse error names the source that was
                    // really used.
                    label = u"downloaded "_s + id + u"/ayahs.json"_s;
                }
            }
            if (!text)
                return std::nullopt;
            // The compact file covers many surahs, so it is given a size limit of its own in place
            // of the default used for a single surah.
            return readCompactAyahTimings(decodeTimingJson(*text, label, kTimingEditionMaxBytes), id);
        },
        WorkerPlacement::InlineInTestMode);
}

QFuture<std::optional<AyahTiming>> AssetQuranAudioMetadataRepository::getAyahTiming(const QString& id, int surah, int ayah)
{
    return askSafely<std::optional<AyahTiming>>([&] {
        m_provider.validateAyah(id, surah, ayah);
        return ayahFromSurah(id, surah, ayah);
    });
}

QFuture<std::optional<QString>> AssetQuranAudioMetadataRepository::shippedRevision(const QString& id)
{
    // No followGeneration() here: a new download does not change what was packaged.
    return onThreadOf(this, m_shipped.get(id));
}

QFuture<std::optional<QString>> AssetQuranAudioMetadataRepository::bundledRevision(const QString& id)
{
    followGeneration();
    return onThreadOf(this, m_bundled.get(id));
}

// --- published --------------------------------------------------------------------------

PublishedAyahTimingsRepository::PublishedAyahTimingsRepository(HttpClient& http, QUrl base, int timeoutMs)
    : m_http(http)
    , m_base(std::move(base))
    , m_timeoutMs(timeoutMs)
    , m_memo([this](const QString& key) { return fetchSurah(key); })
{
}

QFuture<std::optional<SurahAyahTimings>> PublishedAyahTimingsRepository::getSurahTimings(const QString& id, int surah)
{
    // The failure becomes none only outside the memo. Were it converted inside fetchSurah(), the
    // memo would keep the none as a good answer and never ask again.
    return noneOnFailure(m_memo.get(surahKey(id, surah)));
}

QFuture<SurahAyahTimings> PublishedAyahTimingsRepository::fetchSurah(const QString& key)
{
    const auto [id, surah] = splitKey(key);
    // For id "jabal_qaloon" and surah 2 under "/timings" this gives
    // "/timings/jabal_qaloon/002.json".
    const QUrl url = timing_fetch::urlWithSegments(m_base, {id, surahFileStem(surah) + u".json"_s});
    return timing_fetch::fetch(m_http, url, {m_timeoutMs, m_timeoutMs, kSurahTimingMaxBytes})
        .then([](HttpResult result) {
            if (!result.ok() || timing_fetch::isRefused(result))
                throw NoTimings(u"published timings: "_s + result.describe());
            const std::optional<JsonValue> document = JsonValue::parse(result.body);
            if (!document || !document->isObject())
                throw NoTimings(u"published timings: not a JSON object"_s);
            SurahAyahTimings timings = SurahAyahTimings::fromJson(*document);
            // A valid object without ayahs is a miss as well; returned as an answer, it would be
            // kept and hide timings published later.
            if (timings.ayahs.isEmpty())
                throw NoTimings(u"published timings: no ayahs"_s);
            return timings;
        });
}

QFuture<std::optional<AyahTiming>> PublishedAyahTimingsRepository::getAyahTiming(const QString& id, int surah, int ayah)
{
    return ayahFromSurah(id, surah, ayah);
}

// --- public timing API ------------------------------------------------------------------

Mp3QuranTimingRepository::Mp3QuranTimingRepository(QuranAudioSourceProvider& provider, HttpClient& http, QUrl endpoint,
                                                   int timeoutMs, int bodyMs)
    : m_provider(provider)
    , m_http(http)
    , m_endpoint(std::move(endpoint))
    , m_timeoutMs(timeoutMs)
    , m_bodyMs(bodyMs)
    , m_memo([this](const QString& key) { return fetchSurah(key); })
{
}

QFuture<std::optional<SurahAyahTimings>> Mp3QuranTimingRepository::getSurahTimings(const QString& id, int surah)
{
    return askSafely<std::optional<SurahAyahTimings>>([&] {
        const Recitation recitation = m_provider.getRecitation(id);
        // Voices without a read number are answered here, before the memo, so no request goes out
        // for them.
        if (!recitation.timingReadId)
            return QtFuture::makeReadyFuture(std::optional<SurahAyahTimings>());
        // A failed fetch skips this step and remains a failure, unlike in the published source,
        // where it becomes none.
        return m_memo.get(surahKey(id, surah)).then([](SurahAyahTimings timings) {
            return std::optional<SurahAyahTimings>(std::move(timings));
        });
    });
}

QFuture<SurahAyahTimings> Mp3QuranTimingRepository::fetchSurah(const QString& key)
{
    const auto [id, surah] = splitKey(key);
    const Recitation recitation = m_provider.getRecitation(id);
    QUrl url = m_endpoint;
    QUrlQuery query;
    query.addQueryItem(u"surah"_s, QString::number(surah));
    // getSurahTimings() has already turned away voices without a read number, so the 0 is only a
    // filler. Surah 2 with read number 501 gives "?surah=2&read=501".
    query.addQueryItem(u"read"_s, QString::number(recitation.timingReadId.value_or(0)));
    url.setQuery(query);
    return timing_fetch::fetch(m_http, url, {m_timeoutMs, m_bodyMs, kSurahTimingMaxBytes})
        .then([id = id, surah = surah](HttpResult result) {
            // Tested first so that the message can carry the HTTP status; the failures below share
            // the general kUnreachable text.
            if (timing_fetch::isRefused(result))
                throw QuranAudioException(u"MP3Quran timing request failed: HTTP "_s + QString::number(result.status));
            if (!result.ok())
                throw QuranAudioException(kUnreachable);
            const std::optional<JsonValue> answer = JsonValue::parse(result.body);
            if (!answer)
                throw QuranAudioException(kUnreachable);
            try {
                // Valid JSON of the wrong shape is reported like an unreachable service. Other
                // exceptions pass through unchanged.
                return readPublicTimingAnswer(*answer, id, surah);
            } catch (const JsonFormatError&) {
                throw QuranAudioException(kUnreachable);
            }
        });
}

QFuture<std::optional<AyahTiming>> Mp3QuranTimingRepository::getAyahTiming(const QString& id, int surah, int ayah)
{
    return askSafely<std::optional<AyahTiming>>([&] {
        m_provider.validateAyah(id, surah, ayah);
        return ayahFromSurah(id, surah, ayah);
    });
}

} // namespace sq
