#pragma once

// The now-playing item the playback service prepares (title, surah, ayah and the reciter's
// art as a file), and where that art comes from: the reciter portrait cache's file; unless
// the portrait was withdrawn, what this run resolved already, a packaged art asset copied to
// a file, or a background fetch of the recitation's image; else the application icon.
// Art files live in an application-private folder (the cache folder + "/quran_audio_art"),
// named from checked voice ids only. UI thread.

#include <QtCore/QFuture>
#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace sq {

class HttpClient;

struct QuranNowPlayingItem
{
    QString title;
    int surah = 0;
    std::optional<int> ayah;
    QString voiceId;
    // A file URI, empty when no art could be found.
    QUrl artUri;
    bool operator==(const QuranNowPlayingItem& other) const = default;
};

// "jpg", "jpeg", "png" or "webp" from the text after the path's last dot, lowercased; "jpg"
// for anything else, no dot, or a dot at the end.
QString quranAudioArtExtension(const QString& path);

// What the reciter portrait cache knows of a voice. Each part may be left empty: then no
// file is cached, nothing is withdrawn and no asset ships.
struct QuranAudioPortraits
{
    // A downloaded portrait file of the voice, when the cache holds one.
    std::function<std::optional<QString>(const QString& id)> cachedFileFor;
    // The catalogue withdrew the voice's portrait.
    std::function<bool(const QString& id)> withdrawn;
    // The packaged art asset of the voice ("assets/images/reciters/...").
    std::function<std::optional<QString>(const QString& id)> assetPathFor;
};

class QuranAudioArt final : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 kShortestImage = 1024;
    static constexpr qint64 kLargestImage = 4 * 1024 * 1024;
    static constexpr int kConnectLimitMs = 8000;
    static constexpr int kAnswerLimitMs = 12000;
    static inline const QString kFallbackAsset = QStringLiteral("assets/images/app_icon.png");

    // Without a client one is made on the first fetch.
    explicit QuranAudioArt(HttpClient* http = nullptr, QObject* parent = nullptr);
    ~QuranAudioArt() override;

    void setPortraits(QuranAudioPortraits portraits) { m_portraits = std::move(portraits); }
    // The folder the art files go to: the cache folder + "/quran_audio_art".
    static QString folder();

    // The art of a voice; `imageUrl` is the recitation's image address (may be empty). A
    // fetch it starts reports through fetched().
    QFuture<std::optional<QUrl>> resolve(const QString& voiceId, const QString& imageUrl);
    bool fetching(const QString& voiceId) const { return m_fetches.contains(voiceId); }
    std::optional<QUrl> memo(const QString& voiceId) const;

    // An asset copied to folder()/"quran_audio_" + namePart + "." + its extension, rewritten
    // only when the file's length differs; none on any error.
    QFuture<std::optional<QUrl>> fromAsset(const QString& namePart, const QString& assetKey);
    // The image at the address saved as folder()/"quran_audio_art_net_" + id + "." + extension
    // (kept when over 1024 bytes already): a permitted address, status 200, 1024 bytes to
    // 4 MiB within 12 s. None otherwise.
    QFuture<std::optional<QUrl>> fromNetwork(const QString& voiceId, const QString& address);

signals:
    // A fetch gave the voice its art (a file, or the fallback after a failure).
    void fetched(const QString& voiceId, bool downloaded);

private:
    void startFetch(const QString& voiceId, const QString& address);
    HttpClient& client();

    HttpClient* m_http = nullptr;
    std::unique_ptr<HttpClient> m_ownHttp;
    QuranAudioPortraits m_portraits;
    QHash<QString, QUrl> m_uris;
    QSet<QString> m_fetches;
};

} // namespace sq
