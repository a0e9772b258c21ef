/*
 * Turns catalogue JSON into recitations. The envelope parser builds reciters, editions and timing
 * reads from documents already decoded; toRecitations then pairs editions with reads, picks an id
 * for each and filters out the ones it refuses. Word-timing coverage is the one piece of shared
 * state: a mutex-guarded process-wide map that toRecitations both fills and consults, so an
 * earlier conversion can affect a later one. Missing optional fields are tolerated, while wrong
 * container types and missing ids throw JsonFormatError and end the whole parse.
 */
#include "packages/quran_audio/quran_audio_catalog.h"

#include "core/assets/asset_bundle.h"
#include "core/async/run_in_worker.h"
#include "core/net/http_client.h"
#include "core/platform/debug_log.h"
#include "packages/quran_audio/qaloon_defaults_table.h"

#include <algorithm>
#include <mutex>

namespace sq {

using namespace Qt::StringLiterals;

namespace {

// A value with no text form reads as empty, so callers treat absent and blank alike.
QString trimmedText(const JsonValue& value)
{
    return jsonTextForm(value).value_or(QString()).trimmed();
}

std::optional<QString> nonEmpty(QString text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(std::move(text));
}

// "1, 2,115,x,2" (or a single number): the pieces that are surahs, ascending, once each.
QList<int> surahSet(const JsonValue& value)
{
    QList<int> surahs;
    const std::optional<QString> text = jsonTextForm(value);
    if (!text)
        return surahs;
    for (QStringView piece : QStringView(*text).split(u',')) {
        const std::optional<qint64> surah = parseDecimalInteger(piece);
        // The range is tested on the 64-bit value before it is narrowed; otherwise 4294967297
        // would turn into surah 1. The contains() scan stays cheap because the list never grows
        // past 114.
        if (surah && *surah >= 1 && *surah <= 114 && !surahs.contains(int(*surah)))
            surahs << int(*surah);
    }
    std::sort(surahs.begin(), surahs.end());
    return surahs;
}

// Ids pair editions with reads and build fallback recitation ids, so a missing one throws instead
// of leaving the default 0, which unrelated entries would then share.
qint64 requireNumericId(const JsonValue& value, QStringView what)
{
    const std::optional<qint64> id = jsonTruncatedInteger(value[u"id"]);
    if (!id)
        throw JsonFormatError(what.toString() + u": \"id\": expected a number, got "_s + JsonValue::typeName(value[u"id"].type()));
    return *id;
}

// The array under the key: none when absent or null, JsonFormatError for another type.
const JsonArray* optionalArray(const JsonValue& value, QAnyStringView key)
{
    const JsonValue& member = value[key];
    if (member.isNull())
        return nullptr;
    if (!member.isArray())
        throw JsonFormatError(u'"' + key.toString() + u"\": expected an array, got "_s + JsonValue::typeName(member.type()));
    return member.toArray();
}

// Hands back its own argument, so the check can wrap a value at the point where it is passed on.
const JsonValue& requireObjectItem(const JsonValue& item, QStringView what)
{
    if (!item.isObject())
        throw JsonFormatError(what.toString() + u": expected an object, got "_s + JsonValue::typeName(item.type()));
    return item;
}

// A reciter without "moshaf" is kept with no editions and a missing name becomes empty, but a
// single malformed edition throws and takes the whole catalogue with it.
Mp3QuranCatalogReciter reciterFromJson(const JsonValue& value)
{
    requireObjectItem(value, u"reciter");
    Mp3QuranCatalogReciter reciter;
    reciter.id = requireNumericId(value, u"reciter");
    reciter.name = jsonTextForm(value[u"name"]).value_or(QString());
    if (const JsonArray* moshaf = optionalArray(value, u"moshaf")) {
        for (const JsonValue& edition : *moshaf)
            reciter.moshaf << Mp3QuranMoshaf::fromJson(requireObjectItem(edition, u"edition"));
    }
    return reciter;
}

Mp3QuranReadTiming readFromJson(const JsonValue& value)
{
    requireObjectItem(value, u"read");
    Mp3QuranReadTiming read;
    read.id = requireNumericId(value, u"read");
    // The keys are alternative spellings in order of preference, and the first with a text form
    // wins. With "riwayah" = "A" and "moshaf" = "B" the result is "A"; without the break the later
    // key would overwrite it.
    for (QStringView key : {u"rewaya", u"riwayah", u"moshaf"}) {
        if (const std::optional<QString> text = jsonTextForm(value[key])) {
            read.rewaya = *text;
            break;
        }
    }
    for (QStringView key : {u"server", u"folder_url"}) {
        if (const std::optional<QString> text = jsonTextForm(value[key])) {
            read.server = *text;
            break;
        }
    }
    return read;
}

// Guards coverage(). As a function-local static it is built on first use, and that initialisation
// is itself thread-safe.
std::mutex& coverageMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Hold coverageMutex() for as long as the returned reference is in use; the map has no locking of
// its own.
QHash<QString, QSet<int>>& coverage()
{
    static QHash<QString, QSet<int>> map;
    return map;
}

void logSkipped(const QString& what)
{
    debugLog(u"[QuranAudio] ", what);
}

} // namespace

Mp3QuranMoshaf Mp3QuranMoshaf::fromJson(const JsonValue& value)
{
    Mp3QuranMoshaf m;
    m.id = requireNumericId(value, u"edition");
    m.name = jsonTextForm(value[u"name"]).value_or(QString());
    m.server = jsonTextForm(value[u"server"]).value_or(QString());
    m.surahs = surahSet(value[u"surah_list"]);
    m.timingSurahs = surahSet(value[u"timing_surahs"]);
    m.surahAudio = SurahAudioIdentity::parseList(value[u"surah_audio"]);
    // Blank must become none here: toRecitations falls back to another id just when the slug has
    // no value.
    m.slug = nonEmpty(trimmedText(value[u"slug"]));
    m.image = nonEmpty(trimmedText(value[u"image"]));
    return m;
}

std::optional<ReciterPortraitMap> reciterPortraitsFromJson(const JsonValue& value)
{
    const JsonObject* object = value.toObject();
    if (!object)
        return std::nullopt;
    ReciterPortraitMap map;
    for (const auto& [id, url] : *object) {
        // A null address is recorded, not skipped, so a withdrawn portrait can be told apart from
        // an id the catalogue does not mention.
        if (url.isNull())
            map.append({id, std::nullopt});
        else if (url.isString())
            map.append({id, url.toString()->trimmed().isEmpty() ? std::nullopt : url.toString()});
    }
    return map;
}

QString normalizeCatalogServer(const QString& server)
{
    QString text = server.trimmed();
    if (text.isEmpty())
        return text;
    const QUrl url(text, QUrl::StrictMode);
    if (url.isValid() && !url.scheme().isEmpty()) {
        // Resolving the path as an absolute reference removes its "." and ".." segments.
        QUrl path;
        path.setPath(url.path().startsWith(u'/') ? url.path() : u'/' + url.path());
        // Resolving takes the query from the reference, not from the base, so it has to be copied
        // over or it would be lost.
        path.setQuery(url.query());
        text = url.resolved(path).toString(QUrl::FullyEncoded);
    }
    if (text.endsWith(u'/'))
        text.chop(1);
    return text;
}

// A reciters document that is not an object yields an empty catalogue without an error, whereas a
// wrongly typed "reciters" or "reads" member throws.
QuranAudioCatalog quranAudioCatalogFromEnvelopes(const JsonValue& reciters, const std::optional<JsonValue>& reads)
{
    QuranAudioCatalog catalog;
    if (reciters.isObject()) {
        if (const JsonArray* list = optionalArray(reciters, u"reciters")) {
            for (const JsonValue& item : *list)
                catalog.reciters << reciterFromJson(item);
        }
        catalog.ranking = ReciterRanking::fromJson(reciters[u"ranking"]);
        catalog.portraits = reciterPortraitsFromJson(reciters[u"portraits"]);
    }
    if (reads) {
        // The reads may come wrapped in an object under "reads" or as a bare array. A null in
        // either place means there are none.
        const JsonValue& list = reads->isObject() ? (*reads)[u"reads"] : *reads;
        if (!list.isNull()) {
            if (!list.isArray())
                throw JsonFormatError(u"\"reads\": expected an array, got "_s + JsonValue::typeName(list.type()));
            for (const JsonValue& item : *list.toArray())
                catalog.reads << readFromJson(item);
        }
    }
    return catalog;
}

// Walks the editions in order. Each one is paired with its read, given an id, and then checked for
// id and server before anything is registered or emitted. The method is const, yet it writes the
// process-wide coverage.
QList<Recitation> QuranAudioCatalog::toRecitations(const QSet<QString>& wordTimingSlugs, const QString& source) const
{
    // Pointers into reads, which stays unchanged during this call. If two Qaloon reads share an
    // id, the later one replaces the earlier.
    QHash<qint64, const Mp3QuranReadTiming*> qaloonReads;
    for (const Mp3QuranReadTiming& read : reads) {
        if (read.isQaloon())
            qaloonReads.insert(read.id, &read);
    }
    QHash<qint64, QString> builtInByRead;
    // kReadNumberRows holds indexes into kRows. The resulting map lets an edition without a slug
    // take the built-in recitation id listed for its number.
    for (int row : qaloon_defaults::kReadNumberRows) {
        const qaloon_defaults::Row& r = qaloon_defaults::kRows[size_t(row)];
        builtInByRead.insert(r.readNumber, QString::fromUtf16(r.id));
    }

    QList<Recitation> list;
    for (const Mp3QuranCatalogReciter& reciter : reciters) {
        for (const Mp3QuranMoshaf& edition : reciter.moshaf) {
            const Mp3QuranReadTiming* read = qaloonReads.value(edition.id);
            // An equal id is not enough to pair them: the read must also name the edition's own
            // server, or its timings could belong to other recordings. Both sides are normalized
            // first, so a trailing slash alone does not break the match.
            if (read && normalizeCatalogServer(read->server) != normalizeCatalogServer(edition.server))
                read = nullptr;
            // The slug comes first, then the built-in id, and last a generated one: reciter 12
            // with edition 34 becomes "mp3quran_12_34". A lookup miss gives an empty string, which
            // is what triggers the last step.
            QString id = edition.slug.value_or(builtInByRead.value(edition.id));
            if (id.isEmpty())
                id = u"mp3quran_"_s + QString::number(reciter.id) + u'_' + QString::number(edition.id);
            if (!isSafeRecitationId(id)) {
                logSkipped(u"catalogue edition "_s + QString::number(edition.id) + u" skipped: unsafe id "_s + id);
                continue;
            }
            // Tests the same trimmed text that is stored in r.server below, so the address kept is
            // the one that was checked.
            if (!isPermittedHttpUrl(QUrl(edition.server.trimmed(), QUrl::StrictMode))) {
                logSkipped(u"catalogue edition "_s + id + u" skipped: refused server address"_s);
                continue;
            }
            // Comes after both checks so that a skipped edition leaves no coverage behind, and
            // before wordTiming is computed.
            if (!edition.timingSurahs.isEmpty())
                registerServerWordTimingCoverage(id, QSet<int>(edition.timingSurahs.begin(), edition.timingSurahs.end()));
            // Any one of three sources is enough: the caller's set, this edition's own list, or
            // coverage registered earlier for the same id, possibly from another catalogue.
            const bool wordTiming = wordTimingSlugs.contains(id) || !edition.timingSurahs.isEmpty()
                                    || !serverWordTimingCoverage(id).isEmpty();

            Recitation r;
            r.id = id;
            r.reciterId = id;
            r.riwayah = edition.name;
            // Word timings alone are enough for the timestamped type. An edition with timing
            // surahs but no matching read gets it too, without a timingReadId being set.
            r.audioType = read || wordTiming ? QuranAudioType::surahWithAyahTimestamps : QuranAudioType::surahOnly;
            r.source = source;
            r.server = edition.server.trimmed();
            r.arabicName = reciter.name;
            r.englishName = reciter.name;
            r.mp3quranReciterId = reciter.id;
            if (read)
                r.timingReadId = read->id;
            if (wordTiming)
                r.wordTimingSlug = id;
            r.availableSurahs = edition.surahs;
            // A refused picture costs the recitation only its picture; a refused server address
            // above drops the edition entirely.
            if (edition.image && isPermittedHttpUrl(QUrl(*edition.image, QUrl::StrictMode)))
                r.imageUrl = edition.image;
            else if (edition.image)
                logSkipped(u"catalogue edition "_s + id + u": refused image address dropped"_s);
            r.surahAudio = edition.surahAudio;
            list << r;
        }
    }
    return list;
}

// Reads are used just as a companion to the reciters document: when that is absent or undecodable,
// they are ignored and mp3quran stays empty. The two catalogues are otherwise independent, except
// that a JsonFormatError from either ends the call.
BundledQuranAudioCatalogs bundledQuranAudioCatalogsFrom(const std::optional<QByteArray>& reciters,
                                                       const std::optional<QByteArray>& reads,
                                                       const std::optional<QByteArray>& selfHosted)
{
    auto decode = [](const std::optional<QByteArray>& bytes) -> std::optional<JsonValue> {
        return bytes ? JsonValue::parse(*bytes) : std::nullopt;
    };
    const std::optional<JsonValue> recitersDoc = decode(reciters);
    const std::optional<JsonValue> readsDoc = decode(reads);
    const std::optional<JsonValue> selfHostedDoc = decode(selfHosted);
    BundledQuranAudioCatalogs bundled;
    if (recitersDoc)
        bundled.mp3quran = quranAudioCatalogFromEnvelopes(*recitersDoc, readsDoc);
    if (selfHostedDoc)
        bundled.selfHosted = quranAudioCatalogFromEnvelopes(*selfHostedDoc, std::nullopt);
    return bundled;
}

QFuture<BundledQuranAudioCatalogs> loadBundledQuranAudioCatalogs()
{
    return runInWorker(
        QStringLiteral("bundled recitation catalogues"),
        [] {
            // Catches per file, so one missing asset does not prevent the others from loading.
            auto read = [](const char* name) -> std::optional<QByteArray> {
                try {
                    return AssetBundle::read(QString::fromLatin1(kQuranAudioCatalogFolder) + u'/' + QLatin1String(name));
                } catch (const AssetError&) {
                    return std::nullopt;
                }
            };
            const std::optional<QByteArray> reciters = read("mp3quran_reciters.json");
            const std::optional<QByteArray> reads = read("mp3quran_timing_reads.json");
            const std::optional<QByteArray> selfHosted = read("self_hosted_reciters.json");
            return bundledQuranAudioCatalogsFrom(reciters, reads, selfHosted);
        },
        WorkerPlacement::InlineInTestMode);
}

// Replaces the slug's set and does not merge: registering {1, 2} and then {3} leaves {3}.
void registerServerWordTimingCoverage(const QString& slug, const QSet<int>& surahs)
{
    std::lock_guard lock(coverageMutex());
    coverage().insert(slug, surahs);
}

// Returns a copy, which the caller can go on using after the lock is released. An unknown slug
// gives an empty set.
QSet<int> serverWordTimingCoverage(const QString& slug)
{
    std::lock_guard lock(coverageMutex());
    return coverage().value(slug);
}

void clearServerWordTimingCoverageForTesting()
{
    std::lock_guard lock(coverageMutex());
    coverage().clear();
}

// The target index counts positions after the item has been taken out. Moving index 0 to 2 in A,
// B, C, D leaves B, C, D and then gives B, C, A, D. A target beyond either end is clamped to it,
// while a bad source index returns the list unchanged, since takeAt() needs a valid one.
QStringList moveReciter(const QStringList& ids, int from, int to)
{
    QStringList copy = ids;
    if (from < 0 || from >= copy.size())
        return copy;
    const QString id = copy.takeAt(from);
    copy.insert(std::clamp(to, 0, int(copy.size())), id);
    return copy;
}

} // namespace sq
