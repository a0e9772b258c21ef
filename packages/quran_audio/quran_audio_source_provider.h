#pragma once

// The one registry of playable voices for the whole process: the eleven built-in Qalun
// recitations, the catalogues' recitations merged over them, the tafsir voices, the order
// they are listed in, and the resolution of a voice's surah to a downloaded file or a stream.
// Used on the UI thread only.

#include "packages/quran_audio/quran_audio_cache_store.h"
#include "packages/quran_audio/quran_audio_endpoints.h"
#include "packages/quran_audio/recitation.h"
#include "packages/quran_audio/reciter_ranking.h"

#include <QtCore/QFuture>
#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace sq {

class HttpClient;

enum class QuranAudioSourceKind { localFile, streamUrl };
// "QuranAudioSourceKind.localFile".
QString toString(QuranAudioSourceKind kind);

struct SurahAudioSourceInfo
{
    QString remoteUrl;
    std::optional<QString> localPath; // none when there is none or it is outdated

    bool operator==(const SurahAudioSourceInfo& other) const = default;
};

struct ResolvedSurahAudioSource
{
    SurahAudioSourceInfo info;
    QuranAudioSourceKind kind = QuranAudioSourceKind::streamUrl;
    QUrl uri;
    // Set only when a local copy exists but is outdated: the stream plays instead, and the
    // caller may keep the old copy as a fallback.
    std::optional<QString> outdatedLocalPath;

    bool operator==(const ResolvedSurahAudioSource& other) const = default;
};

class QuranAudioSourceProvider : public QObject
{
    Q_OBJECT

public:
    using RedirectProbe = std::function<QFuture<std::optional<QUrl>>(const QUrl&)>;

    static constexpr int kQaloonRecitations = 11;

    // Empty; without an HTTP client the provider makes its own for redirect probes.
    explicit QuranAudioSourceProvider(QuranAudioCacheStore& store, HttpClient* http = nullptr,
                                      QObject* parent = nullptr);
    ~QuranAudioSourceProvider() override;

    // A provider over the store holding the built-in Qalun recitations, whose recordings
    // live on the public recitation service of `endpoints`.
    static std::unique_ptr<QuranAudioSourceProvider> qaloonDefaults(QuranAudioCacheStore& store,
                                                                    const QuranAudioEndpoints& endpoints,
                                                                    HttpClient* http = nullptr);
    static QList<Recitation> qaloonDefaultRecitations(const QuranAudioEndpoints& endpoints);
    // The list order's constants: the pinned ids and the preferred Arabic names.
    static QStringList pinnedIds();
    static QStringList preferredNames();

    QuranAudioCacheStore& store() const { return m_store; }
    QuranAudioCacheStore& tafsirStore() const { return *m_tafsirStore; }
    // Subsystem 20 installs its own store for the tafsir voices; it must outlive the provider.
    void setTafsirStore(QuranAudioCacheStore& store) { m_tafsirStore = &store; }
    const ReciterRanking& ranking() const { return m_ranking; }
    void setRanking(ReciterRanking ranking) { m_ranking = std::move(ranking); }
    void setRedirectProbe(RedirectProbe probe) { m_probe = std::move(probe); }

    // The Quran voices in display order, computed afresh on every call.
    QList<Recitation> recitationList() const;
    // Quran voices first, then tafsir voices; QuranAudioException "Unsupported Quran
    // reciter: <id>" when neither holds it.
    Recitation getRecitation(const QString& id) const;
    std::optional<Recitation> recitationOrNull(const QString& id) const;
    // The Quran voices in table order.
    QList<Recitation> recitations() const { return m_recitations; }

    // Voices with unsafe ids are skipped (logged).
    void registerTafsirVoices(const QList<Recitation>& voices);
    // A known id keeps its place; new ids go to the end.
    void mergeRecitations(const QList<Recitation>& list);
    void replaceRecitations(const QList<Recitation>& list);
    // A saved recitation without surah identities keeps those the provider already holds.
    void mergeSavedRecitations(const QList<Recitation>& list);

    bool isNewRecitation(const QString& id) const;
    bool isNewRecitation(const QString& id, const QDateTime& moment) const { return m_ranking.isNew(id, moment); }
    // An ayah-timed voice listed under the same name as a hidden, untimed one.
    std::optional<QString> timedTwinOf(const QString& id) const;

    // The surah's remote address (text).
    QString getSurahAudioUrl(const QString& id, int surah) const;
    QFuture<ResolvedSurahAudioSource> resolveSurahAudioSource(const QString& id, int surah);
    void forgetStreamHop(const QString& id, int surah);
    QFuture<std::optional<QString>> getLocalSurahPath(const QString& id, int surah);
    QFuture<std::optional<QString>> getLocalTimingPath(const QString& id, int surah);
    QFuture<std::optional<QString>> getLocalWordTimingPath(const QString& id, int surah);
    QFuture<void> saveWordTiming(const QString& id, int surah, const QString& text);
    std::optional<int> getAyahCount(const QString& id, int surah) const;
    // Raises QuranAudioException for a bad surah, an unknown voice or an ayah past the count.
    void validateAyah(const QString& id, int surah, int ayah) const;
    QFuture<bool> isLocalSurahOutdated(const QString& id, int surah);
    QFuture<std::optional<QUrl>> probeRedirect(const QUrl& url);

    // Arabic marks and tatweel removed, alif, ta marbuta and alif maqsura folded, white
    // space collapsed.
    static QString normalizeName(const QString& name);
    static void checkSurah(int surah);

private:
    using PathQuestion = QFuture<std::optional<QString>> (QuranAudioCacheStore::*)(const QString&, int);
    // The surah checked and the voice looked up, then the question put to its owning store.
    QFuture<std::optional<QString>> askOwner(const QString& id, int surah, PathQuestion question);
    const Recitation* find(const QString& id) const;
    QuranAudioCacheStore& ownerStore(const QString& id) const;
    QFuture<QUrl> streamUriFor(const Recitation& recitation, int surah, const QString& remote);
    HttpClient& http();

    QuranAudioCacheStore& m_store;
    QuranAudioCacheStore* m_tafsirStore;
    HttpClient* m_http;
    std::unique_ptr<HttpClient> m_ownHttp;
    QList<Recitation> m_recitations;
    QHash<QString, qsizetype> m_index;
    QHash<QString, Recitation> m_tafsirVoices;
    ReciterRanking m_ranking;
    QHash<QString, QUrl> m_streamHops;
    RedirectProbe m_probe;
};

} // namespace sq
