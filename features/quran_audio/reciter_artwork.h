#pragma once

// Portraits as images the views show: a resolved portrait (a cached file, a shipped asset or
// a network address) becomes an "image://reciter_portrait/..." source that the engine's image
// provider decodes in a worker, through QImageReader, at the width it is shown and never past
// an allocation limit. The address of a network portrait is fetched on the interface thread
// (a permitted address, 4 MiB and 60 s at most) and decoded in a worker too.

#include "packages/quran_audio/reciter_portraits.h"

#include <QtCore/QFuture>
#include <QtCore/QUrl>
#include <QtGui/QImage>
#include <QtQuick/QQuickAsyncImageProvider>

#include <memory>
#include <optional>

class QQmlEngine;

namespace sq {

class HttpClient;

// The provider's name in "image://" sources.
inline constexpr char kReciterArtworkProviderId[] = "reciter_portrait";

// The image source of a resolved portrait, decoded to fit within pixelWidth (at least 1)
// keeping its aspect ratio; none for no portrait.
std::optional<QUrl> reciterArtworkProvider(const ReciterPortraitSource& source, int pixelWidth);
// The pixel width a view of logicalWidth asks for: times the screen's device pixel ratio
// (3 when there is no screen to ask), rounded up.
int reciterArtworkPixelWidth(double logicalWidth);

// Decodes image bytes to fit within maxWidth pixels (<= 0: its own width), its aspect kept.
// Refuses (a null image, with `error`) what does not decode, and images whose full size would
// take more than kMaxArtworkPixels pixels, before anything is allocated for them.
inline constexpr qint64 kMaxArtworkPixels = 4096LL * 4096LL;
QImage decodeReciterArtwork(const QByteArray& bytes, int maxWidth, QString* error = nullptr);

// The engine's image provider of those sources. Made on the interface thread; network
// portraits are fetched through `http` (made when not given) on that thread.
class ReciterArtworkImageProvider final : public QQuickAsyncImageProvider
{
public:
    explicit ReciterArtworkImageProvider(HttpClient* http = nullptr);
    ~ReciterArtworkImageProvider() override;

    QQuickImageResponse* requestImageResponse(const QString& id, const QSize& requestedSize) override;

private:
    struct Fetcher;
    std::unique_ptr<Fetcher> m_fetcher;
};

// Decodes the picture of a source ahead of its view into the pictures kept for the providers
// (16 MiB of them), so that its first frame shows it at once. Completes with whether it was
// decoded. Interface thread.
QFuture<bool> warmReciterArtwork(const QUrl& source);
// The picture of a source (null when it cannot be had), through the same provider and kept
// pictures. Interface thread.
QFuture<QImage> loadReciterArtwork(const QUrl& source);
// Whether the source's picture is kept decoded; and dropping them all (tests).
bool hasDecodedReciterArtwork(const QUrl& source);
void clearDecodedReciterArtwork();

// Adds the provider to the engine once (a second call keeps the first).
void installReciterArtwork(QQmlEngine& engine);

} // namespace sq
