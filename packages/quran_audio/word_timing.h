#pragma once

// Word-by-word alignments of a recitation's surahs: the word-timing document of the maker's
// word-timing service, read into words and ayah spans; the table of which slugs have which
// surahs aligned (with what the servers add at run time); and the repository that finds a
// surah's alignment (the downloaded copy, else the service, whose answer it keeps beside the
// audio) and answers ayah timings from its spans, the fourth source of the timing chain.

#include "core/async/memo.h"
#include "core/json/json_value.h"
#include "packages/quran_audio/quran_audio_metadata_repository.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUrl>

namespace sq {

class HttpClient;
class QuranAudioSourceProvider;

struct WordTiming
{
    QString word; // as the alignment spells it; may be empty
    int ayah = 0;
    int position = 0; // within the ayah, from 1
    AudioDuration start{0};
    AudioDuration end{0};

    qint64 startMs() const;
    qint64 endMs() const;
    JsonValue toJson() const;

    bool operator==(const WordTiming& other) const = default;
};

struct DoreSurahAlignment
{
    QList<AyahTiming> ayahs; // one span per ayah with words, ascending by ayah
    QList<WordTiming> words; // ascending by start, ties by position
};

// Reads a word-timing document (seconds from each segment's "time_from"; rounded to the
// microsecond, halves away from zero). Failed, special and empty segments and words without a
// proper "location" are skipped; JsonFormatError when a "surah", "time_from" or "word" has a
// type the document may not hold.
DoreSurahAlignment parseDoreAlignment(const JsonValue& document);

// The packaged coverage: slug to the surahs that have word timings (31 rows, by slug).
const QMap<QString, QSet<int>>& wordTimingCoverage();
// Its slugs, ascending.
const QStringList& wordTimingSlugs();
// The coverage table's set for the slug holds the surah, or else the servers' set does.
bool hasWordTimingFor(const QString& slug, int surah);

// The "reciters" of a timings index: each entry with a "surahs" array registers its items
// within 1..114 as the servers' coverage of that slug. The number of slugs registered.
int registerServerWordTimingIndex(const JsonValue& index);
// GET "<audio service>/timings/index.json" (10 s per step), then the above; 0 on any failure.
QFuture<int> loadServerWordTimingIndex(HttpClient& http, const QUrl& audioServer);

class DoreWordTimingRepository final : public QuranAudioMetadataRepository
{
public:
    DoreWordTimingRepository(QuranAudioSourceProvider& provider, HttpClient& http, QUrl base, int timeoutMs);

    QString sourceName() const override { return QStringLiteral("word timings"); }
    QUrl base() const { return m_base; }

    // None for voices no table holds, slugs or surahs without coverage, and every miss
    // (a miss is asked again next time). Never raises.
    QFuture<std::optional<DoreSurahAlignment>> getAlignment(const QString& id, int surah);
    // Forgets every alignment held in memory (after their files changed on the device).
    void clearCache() { m_memo.resetAll(); }

    QFuture<std::optional<SurahAyahTimings>> getSurahTimings(const QString& id, int surah) override;
    QFuture<std::optional<AyahTiming>> getAyahTiming(const QString& id, int surah, int ayah) override;

private:
    QFuture<DoreSurahAlignment> loadAlignment(const QString& key);
    QFuture<DoreSurahAlignment> fetchAlignment(const QString& id, int surah, const QString& slug);

    QuranAudioSourceProvider& m_provider;
    HttpClient& m_http;
    QUrl m_base;
    int m_timeoutMs;
    QObject m_context; // brings the steps of a load back to the UI thread
    KeyedMemo<QString, DoreSurahAlignment> m_memo; // a miss is a failure, so it is forgotten
};

} // namespace sq
