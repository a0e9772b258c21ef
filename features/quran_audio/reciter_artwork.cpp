/*
 * Serves portraits to QML and to C++ callers through one image provider. reciterArtworkProvider
 * packs the kind, pixel width and value into an address, and requestImageResponse unpacks it and
 * answers from the decoded cache, a file, an asset or the network. Files and assets are read and
 * decoded in a worker; network requests go first to the Fetcher's thread and their body then to a
 * worker. Each path ends in one deliver() on the response. The decoded cache is shared by the
 * whole process, so a picture loaded through one provider instance also serves the others.
 */
#include "features/quran_audio/reciter_artwork.h"

#include "core/assets/asset_bundle.h"
#include "core/async/run_in_worker.h"
#include "core/async/when_finished.h"
#include "core/net/http_client.h"
#include "core/net/qt_http_client.h"
#include "core/platform/error.h"

#include <QtCore/QBuffer>
#include <QtCore/QCache>
#include <QtCore/QFile>
#include <QtCore/QMutex>
#include <QtCore/QPromise>
#include <QtGui/QGuiApplication>
#include <QtGui/QImageReader>
#include <QtGui/QScreen>
#include <QtQml/QQmlEngine>

#include <cmath>

namespace sq {

namespace {

constexpr int kArtworkHeadTimeoutMs = 30000;
constexpr int kArtworkStallTimeoutMs = 30000;
constexpr int kArtworkDeadlineMs = 60000;

// These names become the first part of the address and are compared again in requestImageResponse,
// so both places must change together. The empty name for none makes reciterArtworkProvider return
// no address.
QString artworkKindName(ReciterPortraitSource::Kind kind)
{
    switch (kind) {
    case ReciterPortraitSource::Kind::file:
        return QStringLiteral("file");
    case ReciterPortraitSource::Kind::asset:
        return QStringLiteral("asset");
    case ReciterPortraitSource::Kind::url:
        return QStringLiteral("url");
    case ReciterPortraitSource::Kind::none:
        break;
    }
    return {};
}

// One answer to the engine: the decoded image or why there is none. Delivered exactly once,
// from any thread; the engine keeps the object until it is finished.
class ReciterArtworkResponse final : public QQuickImageResponse
{
public:
    void deliver(const QImage& image, const QString& error)
    {
        {
            QMutexLocker lock(&m_mutex);
            m_image = image;
            // A null image always leaves some error text, which loadReciterArtwork relies on to
            // tell a failure from a picture.
            m_error = image.isNull() && error.isEmpty() ? QStringLiteral("no image") : error;
        }
        // Finished from the response's own thread, once the engine has connected to it: an
        // answer ready before requestImageResponse returned is not lost.
        QMetaObject::invokeMethod(this, [this] { emit finished(); }, Qt::QueuedConnection);
    }

    QQuickTextureFactory* textureFactory() const override
    {
        // The engine may ask from another thread than the one that delivered, so the image is read
        // under the same lock that wrote it.
        QMutexLocker lock(&m_mutex);
        return QQuickTextureFactory::textureFactoryForImage(m_image);
    }

    QString errorString() const override
    {
        QMutexLocker lock(&m_mutex);
        return m_image.isNull() ? m_error : QString();
    }

private:
    mutable QMutex m_mutex;
    QImage m_image;
    QString m_error;
};

// The pictures decoded lately, by their source, so that a view made after a precache (or a
// second view of the same portrait) is answered without decoding again. Any thread.
class DecodedArtwork
{
public:
    static DecodedArtwork& shared()
    {
        static DecodedArtwork cache;
        return cache;
    }
    QImage find(const QString& key)
    {
        // The image is copied out while the lock is held, because another thread's put() may evict
        // and delete the cached object right after. The copy shares its pixels, so it costs
        // little.
        QMutexLocker lock(&m_mutex);
        const QImage* found = m_images.object(key);
        return found ? *found : QImage();
    }
    void put(const QString& key, const QImage& image)
    {
        QMutexLocker lock(&m_mutex);
        // The cost is in KiB and at least 1, so that tiny pictures count too. A portrait of
        // 400x400 at 4 bytes a pixel costs 625, so about 26 of them fit before the least recently
        // used are dropped.
        m_images.insert(key, new QImage(image), std::max<qsizetype>(1, image.sizeInBytes() / 1024));
    }
    void clear()
    {
        QMutexLocker lock(&m_mutex);
        m_images.clear();
    }

private:
    // In KiB: 16 MiB of decoded portraits.
    DecodedArtwork() : m_images(16 * 1024) {}
    QMutex m_mutex;
    QCache<QString, QImage> m_images;
};

// Decodes in a worker and answers the response from there; a decoded picture is kept under
// its source.
void decodeArtworkInWorker(ReciterArtworkResponse* response, std::function<QByteArray()> read, int width,
                           QString key)
{
    // read() is called inside the worker, so slow file access does not hold up the caller, and
    // whatever it throws becomes the response's error text instead of leaving the response
    // unanswered.
    runInWorker(QStringLiteral("reciter artwork decode"), [response, read = std::move(read), width, key] {
        QString error;
        QImage image;
        try {
            image = decodeReciterArtwork(read(), width, &error);
        } catch (...) {
            error = exceptionText(std::current_exception());
        }
        // Stored before the answer goes out, so whoever hears finished() can already find it.
        // Failures are not stored, so the next request tries again.
        if (!image.isNull())
            DecodedArtwork::shared().put(key, image);
        response->deliver(image, error);
    });
}

QByteArray readArtworkFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    // Refused by size before any byte is read into memory; the read below is bounded by the same
    // limit.
    if (file.size() > ReciterPortraits::kMaxPortraitBytes)
        throw Error(QStringLiteral("%1 is larger than a portrait may be").arg(path));
    return file.read(ReciterPortraits::kMaxPortraitBytes);
}

} // namespace

std::optional<QUrl> reciterArtworkProvider(const ReciterPortraitSource& source, int pixelWidth)
{
    const QString kind = artworkKindName(source.kind);
    if (kind.isEmpty() || source.value.isEmpty())
        return std::nullopt;
    // The value travels in base64url, so no character of a path or address is read as part
    // of the source's own syntax.
    const QByteArray value =
        source.value.toUtf8().toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    return QUrl(QStringLiteral("image://%1/%2/%3/%4")
                    .arg(QLatin1String(kReciterArtworkProviderId), kind)
                    .arg(std::max(1, pixelWidth))
                    .arg(QString::fromLatin1(value)));
}

int reciterArtworkPixelWidth(double logicalWidth)
{
    const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
        ? QGuiApplication::primaryScreen()
        : nullptr;
    const double ratio = screen && screen->devicePixelRatio() > 0 ? screen->devicePixelRatio() : 3.0;
    // Rounded up so the picture is never narrower than the space it fills: 33 at a ratio of 1.5 is
    // 49.5 and gives 50.
    return int(std::ceil(logicalWidth * ratio));
}

// Returns a null image on failure and writes the reason to error, which may be null. maxWidth
// limits the width only, and 0 or less means no limit; a smaller picture is not enlarged.
QImage decodeReciterArtwork(const QByteArray& bytes, int maxWidth, QString* error)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return QImage();
    };
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The header's size is known before anything is decoded.
    const QSize natural = reader.size();
    if (!natural.isValid() || natural.isEmpty())
        return fail(QStringLiteral("not an image (%1)").arg(reader.errorString()));
    // Multiplied as 64-bit numbers, since a header claiming 60000x60000 would overflow an int and
    // could slip under the limit.
    if (qint64(natural.width()) * qint64(natural.height()) > kMaxArtworkPixels)
        return fail(QStringLiteral("image of %1x%2 pixels refused").arg(natural.width()).arg(natural.height()));
    if (maxWidth > 0 && natural.width() > maxWidth) {
        // Keeps the proportions: 1000x1500 at a width of 200 gives a height of 300. A strip of
        // 3000x1 at 100 would round to 0, an empty size, hence the minimum of 1. The scaled size
        // must be set before read().
        const int height = std::max(1, int(std::lround(double(natural.height()) * maxWidth / natural.width())));
        reader.setScaledSize(QSize(maxWidth, height));
    }
    QImage image = reader.read();
    if (image.isNull())
        return fail(QStringLiteral("not decoded (%1)").arg(reader.errorString()));
    return image;
}

// The network side of the provider. It is a QObject so that calls can be queued to the thread it
// was made on, where its client is made and used.
struct ReciterArtworkImageProvider::Fetcher : QObject
{
    explicit Fetcher(HttpClient* given)
        : http(given)
    {
    }
    ~Fetcher() override
    {
        if (own)
            own->cancelAll();
    }
    HttpClient& client()
    {
        if (http)
            return *http;
        // Made at the first fetch rather than in the constructor, so it belongs to the thread that
        // fetches, and a provider that serves only files and assets never creates one.
        if (!own)
            own = std::make_unique<QtHttpClient>();
        return *own;
    }

    // On the interface thread.
    void fetch(ReciterArtworkResponse* response, const QUrl& url, int width, const QString& key)
    {
        // The address is checked here as well because not every caller goes through
        // choosePortraitPicture: ReciterArtwork::precache builds its address straight from the
        // resolved portrait.
        if (!isPermittedHttpUrl(url)) {
            response->deliver({}, QStringLiteral("address refused"));
            return;
        }
        HttpRequest request = HttpRequest::get(url);
        request.timeouts(kArtworkHeadTimeoutMs, kArtworkStallTimeoutMs, kArtworkDeadlineMs);
        // The same byte limit as for files, applied to the download itself.
        request.cap(ReciterPortraits::kMaxPortraitBytes);
        whenFinished(this, client().send(std::move(request)).result(),
                     [response, width, key](Fetcher&, QFuture<HttpResult> done) {
                         const HttpResult result =
                             done.isValid() && done.resultCount() > 0 ? done.result() : HttpResult{};
                         // Only a plain 200 carries a picture to decode; any other status is
                         // answered with the result's description as the error.
                         if (!result.ok() || result.status != 200) {
                             response->deliver({}, result.describe());
                             return;
                         }
                         decodeArtworkInWorker(response, [body = result.body] { return body; }, width, key);
                     });
    }

    // Borrowed from the caller: it is not deleted or cancelled here, and it must outlive the
    // fetches. When it is null, own is used instead.
    HttpClient* http = nullptr;
    std::unique_ptr<HttpClient> own;
};

// The Fetcher takes the thread of whoever constructs the provider, so the provider has to be
// constructed on the interface thread.
ReciterArtworkImageProvider::ReciterArtworkImageProvider(HttpClient* http)
    : m_fetcher(std::make_unique<Fetcher>(http))
{
}

ReciterArtworkImageProvider::~ReciterArtworkImageProvider() = default;

// The id is kind/width/value. The size the engine passes is ignored, as the width in the id
// decides. Every branch must reach deliver() once, or the response would never finish and its view
// would wait for good.
QQuickImageResponse* ReciterArtworkImageProvider::requestImageResponse(const QString& id, const QSize&)
{
    auto* response = new ReciterArtworkResponse();
    // The base64url alphabet has no slash, so a well-formed id always splits into exactly three
    // parts, whatever path or address it carries.
    const QStringList parts = id.split(u'/');
    bool widthOk = false;
    const int width = parts.size() == 3 ? parts[1].toInt(&widthOk) : 0;
    const QString value =
        parts.size() == 3 ? QString::fromUtf8(QByteArray::fromBase64(parts[2].toLatin1(), QByteArray::Base64UrlEncoding))
                          : QString();
    if (!widthOk || width < 1 || value.isEmpty()) {
        response->deliver({}, QStringLiteral("malformed portrait source"));
        return response;
    }
    const QString& kind = parts[0];
    // Looked up by the whole id before the kind is considered, so a hit needs no file, worker or
    // network.
    if (const QImage known = DecodedArtwork::shared().find(id); !known.isNull()) {
        response->deliver(known, QString());
    } else if (kind == u"file") {
        decodeArtworkInWorker(response, [value] { return readArtworkFile(value); }, width, id);
    } else if (kind == u"asset") {
        decodeArtworkInWorker(response, [value] { return AssetBundle::read(value); }, width, id);
    } else if (kind == u"url") {
        // This runs on the engine's loader thread; the client lives on the interface thread.
        Fetcher* fetcher = m_fetcher.get();
        QMetaObject::invokeMethod(
            fetcher, [fetcher, response, url = QUrl(value), width, id] { fetcher->fetch(response, url, width, id); },
            Qt::QueuedConnection);
    } else {
        response->deliver({}, QStringLiteral("malformed portrait source"));
    }
    return response;
}

bool hasDecodedReciterArtwork(const QUrl& source)
{
    // Without scheme and authority, /file/96/ and the value remain; dropping the leading slash
    // gives the id the provider receives, which is the cache key. The answer is therefore for that
    // exact width.
    const QString id = source.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority).mid(1);
    return !DecodedArtwork::shared().find(id).isNull();
}

void clearDecodedReciterArtwork()
{
    // Images already handed out stay valid, because each holder has its own reference to the
    // pixels.
    DecodedArtwork::shared().clear();
}

QFuture<QImage> loadReciterArtwork(const QUrl& source)
{
    // The interface thread's own provider (its client lives there), for the whole run.
    static ReciterArtworkImageProvider* provider = new ReciterArtworkImageProvider();
    // Shared with the lambda below, which fulfils the promise after this function has returned.
    auto done = std::make_shared<QPromise<QImage>>();
    done->start();
    // An address of another scheme or provider is answered at once with a null image, the same
    // answer a failed load gives.
    if (source.scheme() != u"image" || source.host() != QLatin1String(kReciterArtworkProviderId)) {
        done->addResult(QImage());
        done->finish();
        return done->future();
    }
    const QString id = source.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority).mid(1);
    QQuickImageResponse* response = provider->requestImageResponse(id, QSize());
    // Connecting after the request loses nothing, even on a cache hit: deliver() queues
    // finished(), so it comes only when this thread returns to its event loop. Blocking this
    // thread on the future would therefore never end.
    QObject::connect(response, &QQuickImageResponse::finished, response, [response, done] {
        QImage image;
        if (response->errorString().isEmpty()) {
            // textureFactory() hands over a new object, which the unique_ptr deletes once the
            // image is taken out.
            if (std::unique_ptr<QQuickTextureFactory> factory{response->textureFactory()})
                image = factory->image();
        }
        done->addResult(image);
        done->finish();
        // No engine owns this response, so it has to delete itself, and later, because its own
        // signal is still being emitted.
        response->deleteLater();
    });
    return done->future();
}

QFuture<bool> warmReciterArtwork(const QUrl& source)
{
    return loadReciterArtwork(source).then([](const QImage& image) { return !image.isNull(); });
}

void installReciterArtwork(QQmlEngine& engine)
{
    const QString id = QLatin1String(kReciterArtworkProviderId);
    // The engine takes ownership of the provider. The check makes a second call harmless: the
    // first provider stays in use.
    if (!engine.imageProvider(id))
        engine.addImageProvider(id, new ReciterArtworkImageProvider());
}

} // namespace sq
