#pragma once

// Four of the five sources of the ayah-timing chain: timing files downloaded beside the
// audio, the packaged timings, the timings the maker's audio service publishes, and the
// public recitation service's timing API. (The fifth, the word alignments, lives with the
// word timings.) They live for the process, on the UI thread; their memos hold futures, so
// later requests for a surah share the first load.

#include "core/async/memo.h"
#include "packages/quran_audio/quran_audio_metadata_repository.h"

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QUrl>

namespace sq {

class HttpClient;
class QuranAudioSourceProvider;
class QuranAudioTimingUpdates;
template <class T>
class SharedResult;

// The downloaded NNN.json of a voice's surah: read again only when its path or modification
// time changes; empty or missing files answer none, invalid JSON raises.
class FileQuranAudioMetadataRepository final : public QObject, public QuranAudioMetadataRepository
{
    Q_OBJECT

public:
    explicit FileQuranAudioMetadataRepository(QuranAudioSourceProvider& provider, QObject* parent = nullptr);
    ~FileQuranAudioMetadataRepository() override;

    QString sourceName() const override { return QStringLiteral("file"); }
    QFuture<std::optional<SurahAyahTimings>> getSurahTimings(const QString& id, int surah) override;
    QFuture<std::optional<AyahTiming>> getAyahTiming(const QString& id, int surah, int ayah) override;

private:
    struct Entry
    {
        std::optional<QDateTime> modified;
        QString path;
        std::shared_ptr<SharedResult<std::optional<SurahAyahTimings>>> load;
    };
    QFuture<std::optional<SurahAyahTimings>> fromPath(const QString& key, const std::optional<QString>& path);

    QuranAudioSourceProvider& m_provider;
    QHash<QString, Entry> m_entries;
};

// The packaged timings under "assets/data/quran_audio/<id>/": a per-surah NNN.json, else the
// voice's compact "ayahs.json" or, when newer, its downloaded edition. Caches are dropped
// whenever the timing updates' generation moves.
class AssetQuranAudioMetadataRepository final : public QObject, public QuranAudioMetadataRepository
{
    Q_OBJECT

public:
    static inline const QString kFolder = QStringLiteral("assets/data/quran_audio");

    AssetQuranAudioMetadataRepository(QuranAudioSourceProvider& provider, QuranAudioTimingUpdates& updates,
                                      QObject* parent = nullptr);
    ~AssetQuranAudioMetadataRepository() override;

    QString sourceName() const override { return QStringLiteral("asset"); }
    QFuture<std::optional<SurahAyahTimings>> getSurahTimings(const QString& id, int surah) override;
    QFuture<std::optional<AyahTiming>> getAyahTiming(const QString& id, int surah, int ayah) override;

    // The packaged "ayahs.json"'s revision ("V/G"), or none; kept for the process.
    QFuture<std::optional<QString>> shippedRevision(const QString& id);
    // The newer of the packaged and the downloaded revision.
    QFuture<std::optional<QString>> bundledRevision(const QString& id);

private:
    using CompactMap = std::optional<QMap<int, SurahAyahTimings>>;
    void followGeneration();
    QFuture<std::optional<SurahAyahTimings>> loadSurah(const QString& key);
    QFuture<CompactMap> loadCompact(const QString& id);

    QuranAudioSourceProvider& m_provider;
    QuranAudioTimingUpdates& m_updates;
    int m_seenGeneration = 0;
    KeyedMemo<QString, std::optional<SurahAyahTimings>> m_surahs;
    KeyedMemo<QString, CompactMap> m_compact;
    KeyedMemo<QString, std::optional<QString>> m_shipped;
    KeyedMemo<QString, std::optional<QString>> m_bundled;
};

// "<base>/<id>/NNN.json" of the maker's audio service (base: "/timings"). A miss of any kind
// answers none and is asked again next time; nothing raises.
class PublishedAyahTimingsRepository final : public QuranAudioMetadataRepository
{
public:
    PublishedAyahTimingsRepository(HttpClient& http, QUrl base, int timeoutMs);

    QString sourceName() const override { return QStringLiteral("published"); }
    QUrl base() const { return m_base; }
    QFuture<std::optional<SurahAyahTimings>> getSurahTimings(const QString& id, int surah) override;
    QFuture<std::optional<AyahTiming>> getAyahTiming(const QString& id, int surah, int ayah) override;

private:
    QFuture<SurahAyahTimings> fetchSurah(const QString& key);

    HttpClient& m_http;
    QUrl m_base;
    int m_timeoutMs;
    KeyedMemo<QString, SurahAyahTimings> m_memo; // a miss is a failure, so it is forgotten
};

// The public timing API ("?surah=N&read=R"), for voices with a timing read number. Answers
// are kept, errors forgotten. The body, which the service may trickle, has a limit of its own
// so that a play command waiting on it is not held for ever.
class Mp3QuranTimingRepository final : public QuranAudioMetadataRepository
{
public:
    static constexpr int kBodyMs = 20000;
    static inline const QString kUnreachable = QStringLiteral("تعذر تحميل توقيتات الآيات. تحقق من الاتصال بالإنترنت.");

    Mp3QuranTimingRepository(QuranAudioSourceProvider& provider, HttpClient& http, QUrl endpoint, int timeoutMs,
                             int bodyMs = kBodyMs);

    QString sourceName() const override { return QStringLiteral("mp3quran"); }
    QUrl base() const { return m_endpoint; }
    QFuture<std::optional<SurahAyahTimings>> getSurahTimings(const QString& id, int surah) override;
    QFuture<std::optional<AyahTiming>> getAyahTiming(const QString& id, int surah, int ayah) override;

private:
    QFuture<SurahAyahTimings> fetchSurah(const QString& key);

    QuranAudioSourceProvider& m_provider;
    HttpClient& m_http;
    QUrl m_endpoint;
    int m_timeoutMs;
    int m_bodyMs;
    KeyedMemo<QString, SurahAyahTimings> m_memo;
};

} // namespace sq
