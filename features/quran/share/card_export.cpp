/*
 * Turns card options into a decoded background, an encoded picture or a one-page PDF through a
 * chain of futures. Each coroutine awaits one stage before starting the next: background, card,
 * encoding and, for a PDF, the wrapping of the encoded bytes. A stage that fails ends the
 * coroutine, so the later ones don't run and the failure leaves through the returned future. A
 * null background is an ordinary value here and leads to a card on paper.
 */
#include "features/quran/share/card_export.h"

#include "core/assets/asset_bundle.h"
#include "core/async/co_future.h"
#include "core/async/on_ui_thread.h"
#include "core/async/run_in_worker.h"
#include "packages/mushaf_share/card_renderer.h"
#include "packages/mushaf_share/pdf_writer.h"
#include "packages/mushaf_share/share_backgrounds.h"

namespace sq {

namespace {

QFuture<QImage> decodeCustom(QString path)
{
    return runInWorker(
        QStringLiteral("card background"),
        [path = std::move(path)] { return decodeImageFileWithin(path).value_or(QImage()); },
        WorkerPlacement::InlineInTestMode);
}

CoFuture<QImage> decodeCatalogue(QString assetPath)
{
    QFuture<QByteArray> loading = onUiThread(AssetBundle::load(assetPath, WorkerPlacement::InlineInTestMode));
    const QByteArray bytes = co_await loading;
    QFuture<QImage> decoding = onUiThread(decodeImageBytes(bytes));
    QImage image = co_await decoding;
    // renderBody reads a null image as "no picture", so without this throw a broken catalogue
    // picture would quietly give a paper card.
    if (image.isNull())
        throw CardEncodeError(QStringLiteral("the background would not decode: %1").arg(assetPath));
    co_return image;
}

CoFuture<EncodedCard> renderBody(MushafCardOptions options, MushafInks inks, MushafCardSubjectPtr subject)
{
    QFuture<QImage> decoding = decodeShareBackground(options.backgroundId);
    QImage background = co_await decoding;
    // Taken before the background is moved into the renderer, because the moved-from image no
    // longer tells whether there was a picture; the encoder needs to know.
    const bool photo = !background.isNull();
    QFuture<QImage> rendering = onUiThread(renderMushafCard(std::move(background), options, inks, std::move(subject)));
    QImage card = co_await rendering;
    QFuture<EncodedCard> encoding = onUiThread(encodeCardImage(std::move(card), photo));
    co_return co_await encoding;
}

CoFuture<QByteArray> pdfBody(MushafCardOptions options, MushafInks inks, MushafCardSubjectPtr subject)
{
    // The shape has to be read before options is moved away in the call below.
    const QSizeF size = mushafCardShapeSize(options.shape);
    QFuture<EncodedCard> rendering = renderCardImage(std::move(options), inks, std::move(subject));
    const EncodedCard card = co_await rendering;
    // The bytes and size are captured by value, so the worker doesn't lean on the coroutine's
    // locals.
    QFuture<QByteArray> wrapping = onUiThread(runInWorker(
        QStringLiteral("card pdf"), [bytes = card.bytes, size] { return wrapImageInPdf(bytes, size); },
        WorkerPlacement::InlineInTestMode));
    co_return co_await wrapping;
}

} // namespace

QFuture<QImage> decodeShareBackground(std::optional<QString> backgroundId)
{
    // An id that yields a path is the user's own file and skips the catalogue lookup.
    if (const std::optional<QString> path = customBackgroundPath(backgroundId))
        return onUiThread(decodeCustom(*path));
    const ShareBackground* entry = shareBackgroundById(backgroundId);
    if (!entry)
        return QtFuture::makeReadyFuture(QImage());
    return decodeCatalogue(entry->assetPath).future();
}

QFuture<EncodedCard> renderCardImage(MushafCardOptions options, MushafInks inks, MushafCardSubjectPtr subject)
{
    return renderBody(std::move(options), inks, std::move(subject)).future();
}

} // namespace sq

namespace sq {

QFuture<QByteArray> renderCardPdf(MushafCardOptions options, MushafInks inks, MushafCardSubjectPtr subject)
{
    return pdfBody(std::move(options), inks, std::move(subject)).future();
}

} // namespace sq
