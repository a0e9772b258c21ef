/*
 * Renders an ayah card to an image and shares it as a file, directly or by way of the studio. The
 * public functions take plain pointers and references and start coroutines that hold their own
 * copies, with the view in a QPointer because it can be destroyed during an await. Saved options
 * decide the path: when present they go straight to rendering and sharing, otherwise the studio
 * opens. Visibility is tested again before a toast is shown.
 */
#include "features/quran/share/ayah_card_share.h"

#include "features/quran/share/ayah_image_studio.h"

#include "core/async/co_future.h"
#include "core/async/on_ui_thread.h"
#include "core/kit/app_toast.h"
#include "core/platform/debug_log.h"
#include "core/platform/error.h"
#include "core/share/system_share.h"
#include "features/quran/share/card_export.h"
#include "features/quran/share/card_options_store.h"
#include "features/quran/share/export_progress_overlay.h"
#include "features/quran/share/share_files.h"
#include "packages/mushaf_share/card_ink.h"

#include <QtCore/QPointer>
#include <QtQuick/QQuickItem>

#include <stdexcept>

namespace sq {

namespace {

// Works in two stages with a catch each. An empty `card` carries a render failure into the second
// stage, so a failed render and a failed share end in the same toast.
CoFuture<void> shareNowBody(QPointer<QQuickItem> context, std::optional<QRectF> anchor, MushafCardOptions options,
                            QString text, MushafInks inks, QString fileBase, MushafCardSubjectPtr subject)
{
    std::unique_ptr<ExportProgressOverlay> overlay = readerExportProgress(context);
    overlay->show(QString::fromUtf8(kPreparingCardText));
    std::optional<EncodedCard> card;
    try {
        // A null subject takes the path of a failed render, before it is dereferenced below.
        if (!subject)
            throw std::runtime_error("no subject");
        options.shape = suggestedMushafCardShape(*subject);
        QFuture<EncodedCard> rendering = renderCardImage(options, inks, subject);
        card = co_await rendering;
    } catch (...) {
        debugLog(QStringLiteral("[MushafShare] "),
                 QStringLiteral("card: %1").arg(exceptionText(std::current_exception())));
    }
    // Reached after success and failure alike, since the catch above swallows the error, so the
    // overlay never outlives the render.
    overlay->dismiss();
    overlay.reset();
    std::optional<ShareReport> report;
    try {
        if (!card)
            throw std::runtime_error("no card");
        const QList<ShareFile> files{{card->bytes, card->mime, exportFileName(fileBase, card->extension)}};
        QFuture<ShareReport> sharing = shareExportedFiles(files, fileBase, text, anchor);
        report = co_await sharing;
    } catch (...) {
        debugLog(QStringLiteral("[MushafShare] "),
                 QStringLiteral("card share: %1").arg(exceptionText(std::current_exception())));
    }
    // The view may have gone during either await; then no toast is shown, not even for a failure.
    if (!cardContextShown(context))
        co_return;
    if (!report) {
        showCardToast(context, QString::fromUtf8(kCardShareFailedText), kCardShareFailedIcon);
        co_return;
    }
    // An empty text means there is nothing to tell, and the share ends silently.
    if (const QString saved = savedToastText(*report); !saved.isEmpty())
        showCardToast(context, saved, kCardSavedIcon);
}

CoFuture<void> shareBody(QPointer<QQuickItem> context, std::optional<QRectF> anchor, bool openStudio, QString text,
                         MushafPalette palette, QString fileBase, MushafCardSubjectPtr subject)
{
    QFuture<std::optional<MushafCardOptions>> loading = loadMushafCardOptions();
    const std::optional<MushafCardOptions> saved = co_await loading;
    if (!cardContextShown(context))
        co_return;
    // Without saved options the studio opens even when it was not asked for, and `saved` is passed
    // on empty.
    if (openStudio || !saved) {
        QFuture<void> studio = showAyahImageStudio(context, saved, text, palette, fileBase, subject);
        co_await studio;
        co_return;
    }
    QFuture<void> sharing = shareCardWithOptions(context, anchor, *saved, text, MushafInks::of(palette), fileBase,
                                                 std::move(subject));
    co_await sharing;
}

} // namespace

void showCardToast(QQuickItem* context, const QString& message, int icon)
{
    if (AppToast* toasts = AppToast::instance())
        toasts->show(context, ToastRequest{message, icon});
}

bool cardContextShown(const QQuickItem* context)
{
    // The null test must come first, as a cleared QPointer arrives here as null. An item taken out
    // of its scene has no window, and isVisible() is also false when a parent is hidden.
    return context && context->window() && context->isVisible();
}

QFuture<void> shareAyahCard(QQuickItem* context, std::optional<QRectF> anchor, bool openStudio, const QString& text,
                            const MushafPalette& palette, const QString& fileBase, MushafCardSubjectPtr subject)
{
    // The coroutine takes its parameters by value, so the caller's strings and palette may die
    // once this returns.
    return shareBody(context, anchor, openStudio, text, palette, fileBase, std::move(subject)).future();
}

QFuture<void> shareCardWithOptions(QQuickItem* context, std::optional<QRectF> anchor, MushafCardOptions options,
                                   const QString& text, MushafInks inks, const QString& fileBase,
                                   MushafCardSubjectPtr subject)
{
    return shareNowBody(context, anchor, std::move(options), text, inks, fileBase, std::move(subject)).future();
}

} // namespace sq
