/*
 * Finds when each word and ayah of a recited surah is spoken, from JSON documents kept on the
 * device or fetched from a service. A request first checks coverage, which is the built-in table
 * plus the sets registered at run time from a server index. It then goes through the memo to
 * loadAlignment, which tries the local file before the network. Both sources pass through
 * alignmentOfText, so one parser and one size cap decide whether a document counts. Inside a load
 * a miss travels as a thrown error, and getAlignment turns it into none for its callers.
 */
#include "packages/quran_audio/word_timing.h"

#include "core/async/run_in_worker.h"
#include "core/net/http_client.h"
#include "packages/quran_audio/timing_fetch.h"
#include "packages/quran_audio/quran_audio_catalog.h"
#include "packages/quran_audio/quran_audio_endpoints.h"
#include "packages/quran_audio/quran_audio_source_provider.h"

#include <QtCore/QFile>

#include <algorithm>
#include <cmath>

namespace sq {

using namespace Qt::StringLiterals;
using timing_fetch::askSafely;

namespace {

// Thrown inside a load to fail its future when the service has no usable document.
SQ_DECLARE_ERROR(NoAlignment);

// Serves as both the step and the body limit, so the whole index call may take 10000 + 10000 =
// 20000 ms.
constexpr int kIndexStepMs = 10000;

// Both ends of a span are included: {42, 43} adds two surahs and {12, 12} adds one. Overlapping
// spans merge in the set, and a span whose first exceeds its last adds nothing.
QSet<int> surahRange(std::initializer_list<std::pair<int, int>> spans)
{
    QSet<int> surahs;
    for (const auto& [first, last] : spans) {
        for (int s = first; s <= last; ++s)
            surahs.insert(s);
    }
    return surahs;
}

// Sample slugs (invented ids), ascending; the built-in voices' ids stand at rows 9 to 11 and
// 20 to 25 as the table has them.
QMap<QString, QSet<int>> buildCoverage()
{
    const QSet<int> all = surahRange({{1, 114}});
    QMap<QString, QSet<int>> table;
    // These 26 slugs share the full set, and the five partial ones follow one by one. Insertion
    // order is free, because QMap keeps its keys sorted.
    for (const char* slug : {"amwaj_qaloon", "bahr_qaloon", "burj_qaloon", "dawha_qaloon", "faja_qaloon",
                             "ghadir_qaloon", "hadaba_qaloon", "hisn_qaloon",        // rows 1 to 8
                             "jabal_qaloon", "kathib_qaloon", "khalij_qaloon",       // rows 9 to 11
                             "marsa_qaloon", "mawja_qaloon", "midad_qaloon",         // rows 12 to 14
                             "misk_qaloon", "mizan_qaloon", "mp3quran_1201_11", "mp3quran_1202_12", // 16 to 19
                             "mp3quran_9102_32", "mp3quran_9104_34", "mp3quran_9106_36", "mp3quran_9107_37", // 20, 21, 23, 24
                             "nahr_qaloon", "qamar_qaloon", "rawda_qaloon", "sahil_qaloon"}) // 27, 29 to 31
        table.insert(QString::fromLatin1(slug), all);
    table.insert(u"mihrab_qaloon"_s, surahRange({{1, 1}, {8, 8}, {12, 12}, {15, 15}, {19, 19}, {21, 21}, {23, 23},
                                                 {37, 37}, {40, 40}, {42, 43}, {45, 49}, {55, 58}, {60, 68}, {78, 86}}));
    // This makes 105 + 6 = 111 surahs. With 106 to 108 absent, a request for 107 depends on the
    // servers' set.
    table.insert(u"mp3quran_9105_35"_s, surahRange({{1, 105}, {109, 114}}));
    table.insert(u"mp3quran_9108_38"_s, surahRange({{1, 1}}));
    table.insert(u"mp3quran_9301_51"_s,
                 surahRange({{1, 5}, {7, 25}, {32, 32}, {67, 67}, {69, 69}, {74, 74}, {76, 76}, {78, 114}}));
    table.insert(u"nakhla_qaloon"_s,
                 surahRange({{1, 1}, {6, 8}, {11, 12}, {14, 14}, {17, 20}, {25, 29}, {31, 37}, {39, 40}, {42, 44},
                             {47, 50}, {52, 57}, {60, 67}, {69, 73}, {76, 77}}));
    return table;
}

// A part that does not parse counts as 0.
int locationPart(const QString& part)
{
    bool ok = false;
    const int value = part.toInt(&ok);
    return ok ? value : 0;
}

// Whether the value is a number or null; JsonFormatError otherwise.
void requireNumberOrNull(const JsonValue& value, const char* what)
{
    if (!value.isNumber() && !value.isNull())
        throw JsonFormatError(QString::fromLatin1(what) + u": expected a number"_s);
}

// Reduces every way a document can be unusable (bad JSON, a root that is not an object, a type the
// parser rejects, no words left) to none. For a local copy that means the load moves on to the
// service.
std::optional<DoreSurahAlignment> alignmentOfText(const QByteArray& text)
{
    try {
        JsonLimits limits;
        limits.maxBytes = kSurahTimingMaxBytes;
        const std::optional<JsonValue> document = JsonValue::parse(text, nullptr, limits);
        if (!document || !document->isObject())
            return std::nullopt;
        DoreSurahAlignment alignment = parseDoreAlignment(*document);
        if (alignment.words.isEmpty())
            return std::nullopt;
        return alignment;
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<DoreSurahAlignment> readLocalAlignment(const std::optional<QString>& path)
{
    if (!path || path->isEmpty())
        return std::nullopt;
    QFile file(*path);
    // The size is checked before reading, so an oversized file is never pulled into memory. A file
    // of exactly the limit is still read.
    if (!file.exists() || file.size() > kSurahTimingMaxBytes || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return alignmentOfText(file.readAll());
}

} // namespace

// The cast drops the fraction instead of rounding: 1,234,999 microseconds give 1234 ms.
qint64 WordTiming::startMs() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(start).count();
}

qint64 WordTiming::endMs() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(end).count();
}

JsonValue WordTiming::toJson() const
{
    return JsonObject{{u"word"_s, word},
                      {u"ayah"_s, ayah},
                      {u"position"_s, position},
                      {u"start_ms"_s, startMs()},
                      {u"end_ms"_s, endMs()}};
}

namespace {

// Seconds as a time of the recitation; none when they are not finite or past what a count of
// microseconds holds (9e9 s is about 285 years).
std::optional<AudioDuration> wordTimeAt(double seconds)
{
    // The bound keeps llround within its range: 9e9 s becomes 9e15 microseconds, which fits in 64
    // bits. Negative times within the bound pass.
    if (!std::isfinite(seconds) || std::fabs(seconds) > 9.0e9)
        return std::nullopt;
    return AudioDuration(std::llround(seconds * 1'000'000.0));
}

} // namespace

DoreSurahAlignment parseDoreAlignment(const JsonValue& document)
{
    // Only the type is checked. The number itself is not used, so the caller's surah is not
    // compared with the document's.
    requireNumberOrNull(document.contains(u"surah") ? document[u"surah"] : document[u"detected_surah"], "\"surah\"");
    QList<WordTiming> words;
    if (const JsonArray* segments = document.arrayAt(u"segments")) {
        for (const JsonValue& segment : *segments) {
            if (!segment.isObject())
                continue;
            if (!segment.stringAt(u"error").value_or(QString()).isEmpty()
                || !segment.stringAt(u"special_type").value_or(QString()).isEmpty())
                continue;
            const JsonValue& from = segment[u"time_from"];
            // This check comes after the skip of failed and special segments, so a wrong type
            // there is ignored, while in an ordinary segment it rejects the whole document. A null
            // passes here, and the segment is then skipped because its words have no base time.
            requireNumberOrNull(from, "\"time_from\"");
            const JsonArray* list = segment.arrayAt(u"words");
            if (!from.isNumber() || !list || list->isEmpty())
                continue;
            const double timeFrom = *from.toDouble();
            for (const JsonValue& item : *list) {
                if (!item.isObject())
                    continue;
                const JsonValue& text = item[u"word"];
                // Checked before the location, so a wrongly typed word rejects the document even
                // if its entry would have been skipped. A null word is kept with empty text, since
                // its times still count towards the ayah.
                if (!text.isString() && !text.isNull())
                    throw JsonFormatError(u"\"word\": expected a text"_s);
                const std::optional<QString> location = item.stringAt(u"location");
                if (!location)
                    continue;
                const QStringList parts = location->split(u':');
                if (parts.size() != 3)
                    continue;
                // For "2:255:3" this reads ayah 255 and the next line position 3; the first part
                // is not used.
                const int ayah = locationPart(parts[1]);
                const int position = locationPart(parts[2]);
                const std::optional<double> start = item.doubleAt(u"start");
                const std::optional<double> end = item.doubleAt(u"end");
                // This also drops parts that were not numbers, which locationPart turned into 0.
                if (ayah < 1 || position < 1 || !start || !end)
                    continue;
                // Word times are relative to their segment: with a "time_from" of 12.5, a start of
                // 0.34 becomes 12.84 s, stored as 12,840,000 microseconds.
                const std::optional<AudioDuration> startTime = wordTimeAt(timeFrom + *start);
                const std::optional<AudioDuration> endTime = wordTimeAt(timeFrom + *end);
                if (!startTime || !endTime)
                    continue;
                words.append({text.toString().value_or(QString()), ayah, position, *startTime, *endTime});
            }
        }
    }
    // Segments may come in any order, so the words are sorted over the whole surah. Words equal in
    // both start and position keep their document order.
    std::stable_sort(words.begin(), words.end(), [](const WordTiming& a, const WordTiming& b) {
        return a.start != b.start ? a.start < b.start : a.position < b.position;
    });
    QMap<int, AyahTiming> spans;
    for (const WordTiming& w : words) {
        auto it = spans.find(w.ayah);
        if (it == spans.end()) {
            spans.insert(w.ayah, {w.ayah, w.start, w.end});
        } else {
            it->start = std::min(it->start, w.start);
            // The maximum is needed because a word that starts later may end earlier: words at 1.0
            // to 2.5 s and 2.0 to 2.2 s give a span of 1.0 to 2.5 s.
            it->end = std::max(it->end, w.end);
        }
    }
    return {spans.values(), words};
}

const QMap<QString, QSet<int>>& wordTimingCoverage()
{
    // Built once on the first call and kept until the program ends, so callers may hold the
    // reference.
    static const QMap<QString, QSet<int>> table = buildCoverage();
    return table;
}

const QStringList& wordTimingSlugs()
{
    static const QStringList slugs = wordTimingCoverage().keys();
    return slugs;
}

bool hasWordTimingFor(const QString& slug, int surah)
{
    const auto it = wordTimingCoverage().constFind(slug);
    if (it != wordTimingCoverage().cend() && it->contains(surah))
        return true;
    // The servers' set can only add to the packaged table; it cannot withdraw a surah listed
    // there.
    return serverWordTimingCoverage(slug).contains(surah);
}

int registerServerWordTimingIndex(const JsonValue& index)
{
    const JsonObject* reciters = index.objectAt(u"reciters");
    if (!reciters)
        return 0;
    int count = 0;
    for (const auto& [slug, entry] : *reciters) {
        const JsonArray* surahs = entry.arrayAt(u"surahs");
        if (!surahs)
            continue;
        QSet<int> covered;
        for (const JsonValue& item : *surahs) {
            const std::optional<double> number = item.isNumber() ? item.toDouble() : std::nullopt;
            // The range is tested before the fraction is cut, so 2.9 registers surah 2, while 0.5
            // and 114.5 are dropped. A list of [1, 1, 2.9, 115] gives the set {1, 2}.
            if (number && *number >= 1 && *number <= 114)
                covered.insert(int(std::trunc(*number)));
        }
        // A slug left with no valid surah is neither registered nor counted.
        if (covered.isEmpty())
            continue;
        registerServerWordTimingCoverage(slug, covered);
        ++count;
    }
    return count;
}

QFuture<int> loadServerWordTimingIndex(HttpClient& http, const QUrl& audioServer)
{
    return askSafely<int>([&] {
        const QUrl url = QuranAudioEndpoints::at(audioServer, u"/timings/index.json"_s);
        // Registration happens inside this continuation, so the new coverage is in place before
        // the returned future finishes.
        return timing_fetch::fetch(http, url, {kIndexStepMs, kIndexStepMs, kTimingEditionMaxBytes})
            .then([](HttpResult result) {
                if (!result.ok() || timing_fetch::isRefused(result))
                    return 0;
                JsonLimits limits;
                limits.maxBytes = kTimingEditionMaxBytes;
                const std::optional<JsonValue> index = JsonValue::parse(result.body, nullptr, limits);
                return index ? registerServerWordTimingIndex(*index) : 0;
            });
    }).then([](QFuture<int> done) {
        // Taking the future rather than its value lets this step see a failure from the request,
        // the parsing or the registration and answer 0.
        try {
            return done.resultCount() > 0 ? done.result() : 0;
        } catch (...) {
            return 0;
        }
    });
}

// The provider and the client are held by reference and must outlive the repository. The memo's
// loader captures this object and runs loadAlignment for a key.
DoreWordTimingRepository::DoreWordTimingRepository(QuranAudioSourceProvider& provider, HttpClient& http, QUrl base,
                                                   int timeoutMs)
    : m_provider(provider)
    , m_http(http)
    , m_base(std::move(base))
    , m_timeoutMs(timeoutMs)
    , m_memo([this](const QString& key) { return loadAlignment(key); })
{
}

QFuture<std::optional<DoreSurahAlignment>> DoreWordTimingRepository::getAlignment(const QString& id, int surah)
{
    // Checked on every call, ahead of the memo, so a refusal for missing coverage is not stored
    // and coverage registered later takes effect.
    const std::optional<Recitation> recitation = m_provider.recitationOrNull(id);
    if (!recitation || !recitation->wordTimingSlug || !hasWordTimingFor(*recitation->wordTimingSlug, surah))
        return QtFuture::makeReadyFuture(std::optional<DoreSurahAlignment>());
    return timing_fetch::noneOnFailure(m_memo.get(surahKey(id, surah)));
}

QFuture<DoreSurahAlignment> DoreWordTimingRepository::loadAlignment(const QString& key)
{
    // Splitting at the last colon keeps an id that itself contains colons whole; the surah is what
    // follows.
    const qsizetype colon = key.lastIndexOf(u':');
    const QString id = key.left(colon);
    const int surah = key.mid(colon + 1).toInt();
    const QString slug = m_provider.getRecitation(id).wordTimingSlug.value_or(QString());
    QFuture<std::optional<QString>> path =
        askSafely<std::optional<QString>>([&] { return m_provider.getLocalWordTimingPath(id, surah); });
    return path
        .then([](QFuture<std::optional<QString>> done) {
            std::optional<QString> local;
            try {
                // A failed path lookup throws here and is treated as no local copy, so the load
                // still reaches the service.
                local = done.result();
            } catch (...) {
            }
            return readLocalAlignment(local);
        })
        .then(&m_context, [this, id, surah, slug](std::optional<DoreSurahAlignment> local) {
            // A usable local copy ends the load without a request. Both branches return a future,
            // which unwrap flattens into one.
            if (local)
                return QtFuture::makeReadyFuture(*std::move(local));
            return fetchAlignment(id, surah, slug);
        })
        .unwrap();
}

QFuture<DoreSurahAlignment> DoreWordTimingRepository::fetchAlignment(const QString& id, int surah, const QString& slug)
{
    const QUrl url = timing_fetch::urlWithSegments(m_base, {slug, surahFileStem(surah) + u".json"_s});
    // The continuation captures this pointer instead of the repository, as it needs nothing else
    // from it.
    QuranAudioSourceProvider* provider = &m_provider;
    return timing_fetch::fetch(m_http, url, {m_timeoutMs, m_timeoutMs, kSurahTimingMaxBytes})
        .then(&m_context, [provider, id, surah](HttpResult result) {
            if (!result.ok() || timing_fetch::isRefused(result))
                throw NoAlignment(u"word timings: "_s + result.describe());
            // Parsed before it is saved, so a body without usable words never replaces the copy on
            // the device.
            std::optional<DoreSurahAlignment> alignment = alignmentOfText(result.body);
            if (!alignment)
                throw NoAlignment(u"word timings: no words"_s);
            // Kept beside the audio for later runs; a failed save changes nothing here.
            provider->saveWordTiming(id, surah, QString::fromUtf8(result.body));
            return *std::move(alignment);
        });
}

QFuture<std::optional<SurahAyahTimings>> DoreWordTimingRepository::getSurahTimings(const QString& id, int surah)
{
    return getAlignment(id, surah).then([id, surah](std::optional<DoreSurahAlignment> alignment) {
        // No alignment gives none rather than an empty list of timings.
        if (!alignment || alignment->words.isEmpty())
            return std::optional<SurahAyahTimings>();
        return std::optional<SurahAyahTimings>(SurahAyahTimings{id, surah, alignment->ayahs});
    });
}

QFuture<std::optional<AyahTiming>> DoreWordTimingRepository::getAyahTiming(const QString& id, int surah, int ayah)
{
    return ayahFromSurah(id, surah, ayah);
}

} // namespace sq
