/*
 * Finds a picture for a voice and answers with a file URL, copying packaged and downloaded images
 * into one cache folder. resolve() tries its sources in order; when nothing is at hand it answers
 * with the application icon and may start a background download, whose end fetched() announces.
 * Results go into m_uris for later calls, and m_fetches holds the ids being downloaded, so a voice
 * has one such fetch at a time. The object may be destroyed while a coroutine waits, so resolve()
 * and startFetch() hold it by QPointer and test that before using it again.
 */
#include "packages/quran_audio/quran_audio_art.h"

#include "core/assets/asset_bundle.h"
#include "core/async/co_future.h"
#include "core/async/on_ui_thread.h"
#include "core/folders/app_folders.h"
#include "core/folders/atomic_file.h"
#include "core/net/http_client.h"
#include "core/net/qt_http_client.h"
#include "packages/quran_audio/recitation.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>

namespace sq {

namespace {

const QStringList& artExtensions()
{
    static const QStringList known{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                   QStringLiteral("webp")};
    return known;
}

QUrl artFileUri(const QString& path)
{
    return QUrl::fromLocalFile(path);
}

CoFuture<std::optional<QUrl>> copyArtAsset(QString namePart, QString assetKey)
{
    std::optional<QUrl> uri;
    try {
        // Read in a worker; the copy is written back on the interface thread.
        const QByteArray bytes = co_await onUiThread(AssetBundle::load(assetKey));
        const QString extension = QFileInfo(assetKey).fileName().section(u'.', -1).toLower();
        const QString path = QuranAudioArt::folder() + QStringLiteral("/quran_audio_") + namePart + u'.' + extension;
        const QFileInfo existing(path);
        if (existing.isFile() && existing.size() == bytes.size()) {
            uri = artFileUri(path);
        } else if (writeFileAtomically(path, bytes, nullptr, QStringLiteral(".part"))) {
            uri = artFileUri(path);
        }
    } catch (...) {
        uri.reset();
    }
    co_return uri;
}

CoFuture<std::optional<QUrl>> downloadArt(HttpClient* http, QString voiceId, QString address)
{
    const QUrl url(address);
    // The id becomes part of a file name, so it is checked before the path is built.
    if (!url.isValid() || url.scheme().isEmpty() || !isPermittedHttpUrl(url) || !isSafeRecitationId(voiceId))
        co_return std::nullopt;
    // Only the path part of the address is used, so a query cannot pass for the extension:
    // "/a/face.PNG?v=1.2" gives "png".
    const QString path = QuranAudioArt::folder() + QStringLiteral("/quran_audio_art_net_") + voiceId + u'.'
        + quranAudioArtExtension(url.path());
    const QFileInfo existing(path);
    // A file saved earlier is reused without a request, whatever its age.
    if (existing.isFile() && existing.size() > QuranAudioArt::kShortestImage)
        co_return artFileUri(path);
    HttpRequest request = HttpRequest::get(url);
    request.timeouts(QuranAudioArt::kConnectLimitMs, QuranAudioArt::kAnswerLimitMs, QuranAudioArt::kAnswerLimitMs)
        .cap(QuranAudioArt::kLargestImage);
    HttpCall call = http->send(std::move(request));
    std::optional<QUrl> uri;
    try {
        const HttpResult answer = co_await call.result();
        // Other success codes are turned down too, since 204 has no body and 206 only part of one.
        // The write stands last in the condition, so nothing reaches the disk until status and
        // size have passed.
        if (answer.ok() && answer.status == 200 && answer.body.size() >= QuranAudioArt::kShortestImage
            && answer.body.size() <= QuranAudioArt::kLargestImage
            && writeFileAtomically(path, answer.body, nullptr, QStringLiteral(".part")))
            uri = artFileUri(path);
    } catch (...) {
        uri.reset();
    }
    // Closed on every path.
    call.cancel();
    co_return uri;
}

} // namespace

// The list check also covers a dot in a folder name: "a.b/photo" yields "b/photo", which is
// unknown, so the answer is "jpg".
QString quranAudioArtExtension(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot < 0 || dot == path.size() - 1)
        return QStringLiteral("jpg");
    const QString extension = path.mid(dot + 1).toLower();
    return artExtensions().contains(extension) ? extension : QStringLiteral("jpg");
}

QuranAudioArt::QuranAudioArt(HttpClient* http, QObject* parent)
    : QObject(parent)
    , m_http(http)
{
}

QuranAudioArt::~QuranAudioArt()
{
    // Only the client made here is cancelled; one that was passed in may be carrying requests for
    // others.
    if (m_ownHttp)
        m_ownHttp->cancelAll();
}

QString QuranAudioArt::folder()
{
    return AppFolders::cache() + QStringLiteral("/quran_audio_art");
}

HttpClient& QuranAudioArt::client()
{
    // A client passed in is kept as a bare pointer, so it must outlive this object.
    if (m_http)
        return *m_http;
    if (!m_ownHttp)
        m_ownHttp = std::make_unique<QtHttpClient>();
    return *m_ownHttp;
}

std::optional<QUrl> QuranAudioArt::memo(const QString& voiceId) const
{
    const auto it = m_uris.constFind(voiceId);
    return it == m_uris.cend() ? std::nullopt : std::optional<QUrl>(*it);
}

QFuture<std::optional<QUrl>> QuranAudioArt::fromAsset(const QString& namePart, const QString& assetKey)
{
    return copyArtAsset(namePart, assetKey).future();
}

QFuture<std::optional<QUrl>> QuranAudioArt::fromNetwork(const QString& voiceId, const QString& address)
{
    return downloadArt(&client(), voiceId, address).future();
}

QFuture<std::optional<QUrl>> QuranAudioArt::resolve(const QString& voiceId, const QString& imageUrl)
{
    struct Steps
    {
        static CoFuture<std::optional<QUrl>> run(QPointer<QuranAudioArt> self, QString id, QString image)
        {
            // Asked first on every call and not stored in m_uris, so a portrait that is cached
            // later takes precedence over art remembered from an earlier call.
            if (self->m_portraits.cachedFileFor) {
                if (const std::optional<QString> file = self->m_portraits.cachedFileFor(id); file && !file->isEmpty())
                    co_return artFileUri(*file);
            }
            // An empty function counts as not withdrawn; calling it unchecked would throw.
            const bool withdrawn = self->m_portraits.withdrawn && self->m_portraits.withdrawn(id);
            const bool safe = isSafeRecitationId(id);
            if (!withdrawn && safe) {
                if (const std::optional<QUrl> known = self->memo(id))
                    co_return known;
                const std::optional<QString> asset =
                    self->m_portraits.assetPathFor ? self->m_portraits.assetPathFor(id) : std::nullopt;
                if (asset && !asset->isEmpty()) {
                    const std::optional<QUrl> copied =
                        co_await copyArtAsset(QStringLiteral("art_") + id, *asset).future();
                    if (!self)
                        co_return std::nullopt;
                    // A failed copy is not remembered, so the next call tries again. This call
                    // then answers none, without going on to the download or the icon.
                    if (copied)
                        self->m_uris.insert(id, *copied);
                    co_return copied;
                }
                // The download is not awaited: this call goes on to the icon, and the listener can
                // resolve again after fetched().
                if (!image.isEmpty() && !self->m_fetches.contains(id))
                    self->startFetch(id, image);
            }
            // The icon is not stored in m_uris here, so a later call still looks for the voice's
            // own art.
            co_return co_await copyArtAsset(QStringLiteral("art_fallback"), kFallbackAsset).future();
        }
    };
    return Steps::run(this, voiceId, imageUrl).future();
}

void QuranAudioArt::startFetch(const QString& voiceId, const QString& address)
{
    struct Fetch
    {
        static CoFuture<void> run(QPointer<QuranAudioArt> self, QString id, QString image)
        {
            bool downloaded = false;
            try {
                const std::optional<QUrl> file = co_await downloadArt(&self->client(), id, image).future();
                if (!self)
                    co_return;
                if (file) {
                    self->m_uris.insert(id, *file);
                    downloaded = true;
                } else {
                    // After a failed download the icon is remembered for this voice, so later
                    // calls answer from m_uris and do not repeat the download.
                    const std::optional<QUrl> fallback =
                        co_await copyArtAsset(QStringLiteral("art_fallback"), kFallbackAsset).future();
                    if (!self)
                        co_return;
                    if (fallback)
                        self->m_uris.insert(id, *fallback);
                }
            } catch (...) {
            }
            // Tested again because an exception can also arrive after the object is gone.
            if (!self)
                co_return;
            // Removed before the signal, so a slot that calls fetching() or resolve() finds this
            // fetch finished.
            self->m_fetches.remove(id);
            emit self->fetched(id, downloaded);
        }
    };
    // Marked before the coroutine starts: if it ended at once, as for a refused address, marking
    // afterwards would leave the id in the set and block later fetches.
    m_fetches.insert(voiceId);
    Fetch::run(this, voiceId, address);
}

} // namespace sq
