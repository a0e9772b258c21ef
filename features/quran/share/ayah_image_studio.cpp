/*
 * Opens the card studio in a QML sheet and gives back a future that finishes when the sheet
 * closes. The studio state receives two callbacks, one that renders and shares the card and one
 * that toasts a failure; both hold the view through a QPointer. The state and a small listener
 * object are handed to QML, and the listener ties the sheet's closing to the state's cleanup and
 * to the promise. When the sheet cannot open, the same listener is called by hand, so the future
 * finishes on that path too.
 */
#include "features/quran/share/ayah_image_studio.h"

#include "core/async/co_future.h"
#include "core/async/on_ui_thread.h"
#include "core/platform/debug_log.h"
#include "features/quran/share/qml_presenter.h"
#include "core/share/system_share.h"
#include "features/quran/share/ayah_card_share.h"
#include "features/quran/share/card_export.h"
#include "features/quran/share/card_studio_state.h"
#include "features/quran/share/share_files.h"
#include "features/quran/share/share_theme.h"

#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtCore/QPromise>
#include <QtQml/QJSEngine>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>

#include <memory>

namespace sq {

namespace {

constexpr auto kPdfMime = "application/pdf";

// Hears the sheet close once.
class StudioClosed : public QObject
{
    Q_OBJECT
public:
    // The promise is shared with openCardStudioSheet, which still needs it for the future it
    // returns after closed() has run.
    StudioClosed(std::shared_ptr<QPromise<void>> promise, QPointer<MushafCardStudioState> state)
        : m_promise(std::move(promise))
        , m_state(std::move(state))
    {
    }
    // Covers a listener destroyed before the sheet reported its closing, for example along with
    // the engine that is its parent: whoever awaits the future is still released.
    ~StudioClosed() override { closed(); }

    Q_INVOKABLE void closed()
    {
        // QML, the failure paths and the destructor can all call this; the finished promise marks
        // that the work is done and turns later calls into no-ops.
        if (m_promise->future().isFinished())
            return;
        // The state is closed before the promise finishes, so code resumed by the future finds it
        // closed already. The QPointer covers a state that was deleted earlier.
        if (m_state) {
            m_state->close();
            m_state->deleteLater();
        }
        m_promise->finish();
        deleteLater();
    }

private:
    std::shared_ptr<QPromise<void>> m_promise;
    QPointer<MushafCardStudioState> m_state;
};

QObject* studioPresenterOf(QQmlEngine* engine)
{
    // A QML singleton's function is not directly at hand from C++, so this small object wraps it
    // in a method that invokeMethod can find by name.
    return shareQmlPresenter(engine,
                             "QtObject {\n"
                             "    function openFor(context, state, answerer) {\n"
                             "        return CardStudioSheet.openFor(context, state, answerer)\n"
                             "    }\n"
                             "}\n",
                             QStringLiteral("card_studio_presenter"));
}

// Unlike shareNowBody this catches nothing: a failed render or share skips the toast below and is
// left to the studio state that asked for the export.
CoFuture<void> shareStudioCard(QPointer<QQuickItem> context, MushafCardOptions options, bool asPdf,
                               std::optional<QRectF> origin, MushafInks inks, QString text, QString fileBase,
                               MushafCardSubjectPtr subject)
{
    QList<ShareFile> files;
    if (asPdf) {
        QFuture<QByteArray> making = renderCardPdf(std::move(options), inks, std::move(subject));
        const QByteArray pdf = co_await making;
        files.append({pdf, QString::fromLatin1(kPdfMime), exportFileName(fileBase, QStringLiteral("pdf"))});
    } else {
        QFuture<EncodedCard> making = renderCardImage(std::move(options), inks, std::move(subject));
        const EncodedCard card = co_await making;
        files.append({card.bytes, card.mime, exportFileName(fileBase, card.extension)});
    }
    // The code after the await reads a QQuickItem and shows a toast, which belong on the UI
    // thread.
    QFuture<ShareReport> sharing = onUiThread(shareExportedFiles(files, fileBase, text, origin));
    const ShareReport report = co_await sharing;
    if (cardContextShown(context)) {
        if (const QString saved = savedToastText(report); !saved.isEmpty())
            showCardToast(context, saved, kCardSavedIcon);
    }
}

} // namespace

// Takes over `state` on each path: closed() closes it and schedules its deletion, whether the
// sheet was shown or not. Callers must not delete it themselves.
QFuture<void> openCardStudioSheet(QQuickItem* context, MushafCardStudioState* state)
{
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    auto* closed = new StudioClosed(promise, state);
    QQmlEngine* engine = context ? qmlEngine(context) : nullptr;
    // The engine test also guards `context`: a null context gives a null engine, so window() is
    // not reached.
    QObject* presenter = engine && context->window() ? studioPresenterOf(engine) : nullptr;
    if (!presenter) {
        closed->closed();
        return promise->future();
    }
    // Without explicit C++ ownership the JavaScript garbage collector could delete an object
    // handed to QML while the sheet still uses it.
    QJSEngine::setObjectOwnership(closed, QJSEngine::CppOwnership);
    closed->setParent(engine);
    QJSEngine::setObjectOwnership(state, QJSEngine::CppOwnership);
    // Untyped parameters of a QML function are QVariants to the meta-object system, so each
    // argument has to be wrapped to match the signature.
    const bool opened = QMetaObject::invokeMethod(presenter, "openFor", Q_ARG(QVariant, QVariant::fromValue(context)),
                                                  Q_ARG(QVariant, QVariant::fromValue<QObject*>(state)),
                                                  Q_ARG(QVariant, QVariant::fromValue<QObject*>(closed)));
    if (!opened) {
        debugLog(QStringLiteral("[CardStudio] "), QStringLiteral("cannot open"));
        closed->closed();
    }
    return promise->future();
}

QFuture<void> showAyahImageStudio(QQuickItem* context, std::optional<MushafCardOptions> saved, const QString& text,
                                  const MushafPalette& palette, const QString& fileBase, MushafCardSubjectPtr subject)
{
    const MushafInks inks = MushafInks::of(palette);
    QPointer<QQuickItem> guard(context);
    // Copies `subject` into the callback before it is moved into the state below; the order
    // matters, and the copy lets the user export more than once.
    auto share = [guard, inks, text, fileBase, subject](MushafCardOptions options, bool asPdf,
                                                        std::optional<QRectF> origin) {
        return shareStudioCard(guard, std::move(options), asPdf, origin, inks, text, fileBase, subject).future();
    };
    auto failure = [guard](const QString&) {
        if (cardContextShown(guard))
            showCardToast(guard, QString::fromUtf8(kCardShareFailedText), kCardShareFailedIcon);
    };
    auto* state = new MushafCardStudioState(std::move(saved), std::move(subject), inks, readerShareTheme(),
                                            std::move(share), std::move(failure), context, {});
    return openCardStudioSheet(context, state);
}

} // namespace sq

#include "ayah_image_studio.moc"
