#pragma once

// Fetches a recitation catalogue: the reciters document and, for the public recitation
// service, its timing reads, over the HttpClient the caller passes (which must outlive the
// load). Each request has 20 s for its answer's head, its body a 16 MiB cap.

#include "packages/quran_audio/quran_audio_catalog.h"

#include <QtCore/QFuture>
#include <QtCore/QUrl>

#include <optional>

namespace sq {

class HttpClient;

class Mp3QuranCatalogClient
{
public:
    static constexpr int kTimeoutMs = 20000;
    static constexpr qint64 kMaxBodyBytes = 16 * 1024 * 1024;
    static inline const QString kUnreachable = QStringLiteral("تعذر الاتصال بواجهة MP3Quran: ");

    Mp3QuranCatalogClient(HttpClient& http, QUrl recitersUrl, std::optional<QUrl> readsUrl = std::nullopt,
                          int timeoutMs = kTimeoutMs);

    // The reciters asked with "language" = "ar" (and "rewaya" when given), and the reads,
    // at the same time. QuranAudioException "MP3Quran request failed: HTTP <status>" for a
    // refusal, else the unreachable text followed by the short reason.
    QFuture<QuranAudioCatalog> loadCatalog(std::optional<int> rewaya = std::nullopt) const;

    QUrl recitersUrl() const { return m_recitersUrl; }
    std::optional<QUrl> readsUrl() const { return m_readsUrl; }

private:
    HttpClient& m_http;
    QUrl m_recitersUrl;
    std::optional<QUrl> m_readsUrl;
    int m_timeoutMs;
};

// The maker's own catalogue: "/api/v3/reciters" of its audio service, with ranking and
// portraits, no timing reads.
class SelfHostedQuranCatalogClient
{
public:
    SelfHostedQuranCatalogClient(HttpClient& http, const QUrl& audioServer);
    QFuture<QuranAudioCatalog> loadCatalog() const;

private:
    Mp3QuranCatalogClient m_client;
};

// The public recitation service's catalogue client as the download controller asks it
// ("/api/v3/reciters" with its reads, rewaya 5).
Mp3QuranCatalogClient publicRecitationCatalogClient(HttpClient& http, const QUrl& publicRecitationApi);
inline constexpr int kQaloonRewaya = 5;

} // namespace sq
