/*
 * Asks the user for a picture with a file dialog built from QML text at run time, and returns the
 * path as a future. The dialog's handlers call a PictureAnswer object, which completes a promise
 * shared with pickPicture(). The picker in use sits in one process-wide slot, which instance()
 * fills when it is empty and install() swaps.
 */
#include "features/quran/share/card_picture_picker.h"

#include "core/platform/debug_log.h"

#include <QtCore/QPointer>
#include <QtCore/QPromise>
#include <QtCore/QStandardPaths>
#include <QtCore/QUrl>
#include <QtQml/QJSEngine>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

namespace sq {

namespace {

std::unique_ptr<CardPicturePicker>& installed()
{
    static std::unique_ptr<CardPicturePicker> picker;
    return picker;
}

// Hears the dialog's answer once.
class PictureAnswer : public QObject
{
    Q_OBJECT
public:
    explicit PictureAnswer(std::shared_ptr<QPromise<std::optional<QString>>> promise)
        : m_promise(std::move(promise))
    {
    }
    // Answers none if neither handler ran, for example when the engine that parents this object is
    // destroyed, so a waiting caller isn't left with an unfinished future.
    ~PictureAnswer() override { finish(std::nullopt); }

    Q_INVOKABLE void picked(const QUrl& url)
    {
        // A URL that isn't a local file has no path to give and counts as no pick.
        finish(url.isLocalFile() ? std::optional<QString>(url.toLocalFile()) : std::nullopt);
        // Deferred because the call comes from a dialog handler that is still running.
        deleteLater();
    }
    Q_INVOKABLE void cancelled()
    {
        finish(std::nullopt);
        deleteLater();
    }

private:
    void finish(std::optional<QString> path)
    {
        // The destructor calls finish() again after picked() or cancelled(); this check makes the
        // first answer stand.
        if (m_promise->future().isFinished())
            return;
        m_promise->addResult(std::move(path));
        m_promise->finish();
    }

    std::shared_ptr<QPromise<std::optional<QString>>> m_promise;
};

constexpr auto kDialogQml = R"(import QtQuick
import QtQuick.Dialogs
FileDialog {
    property QtObject answer
    fileMode: FileDialog.OpenFile
    onAccepted: { answer.picked(selectedFile); destroy() }
    onRejected: { answer.cancelled(); destroy() }
}
)";

} // namespace

QStringList cardPictureSuffixes()
{
    return {QStringLiteral("jpg"),  QStringLiteral("jpeg"), QStringLiteral("png"),
            QStringLiteral("bmp"),  QStringLiteral("webp"), QStringLiteral("gif"),
            QStringLiteral("tif"),  QStringLiteral("tiff"), QStringLiteral("apng")};
}

QString cardPictureFilter()
{
    QStringList patterns;
    for (const QString& suffix : cardPictureSuffixes())
        patterns << QStringLiteral("*.") + suffix;
    return QStringLiteral("صور (") + patterns.join(u' ') + u')';
}

CardPicturePicker& CardPicturePicker::instance()
{
    std::unique_ptr<CardPicturePicker>& picker = installed();
    if (!picker)
        picker = std::make_unique<DialogCardPicturePicker>();
    return *picker;
}

// The swap leaves the previous picker in the parameter, which is then returned. It is null if none
// was installed or asked for yet, and installing null makes instance() create the dialog picker
// again.
std::unique_ptr<CardPicturePicker> CardPicturePicker::install(std::unique_ptr<CardPicturePicker> picker)
{
    std::swap(installed(), picker);
    return picker;
}

QFuture<std::optional<QString>> DialogCardPicturePicker::pickPicture(QQuickItem* context)
{
    QQmlEngine* engine = context ? qmlEngine(context) : nullptr;
    QQuickWindow* window = context ? context->window() : nullptr;
    if (!engine || !window)
        return QtFuture::makeReadyFuture(std::optional<QString>());
    auto promise = std::make_shared<QPromise<std::optional<QString>>>();
    promise->start();
    auto* answer = new PictureAnswer(promise);
    // The engine's garbage collector must not take the answer while the dialog is open. As a child
    // of the engine it is deleted with it at the latest.
    QJSEngine::setObjectOwnership(answer, QJSEngine::CppOwnership);
    answer->setParent(engine);
    QQmlComponent component(engine);
    component.setData(kDialogQml, QUrl(QStringLiteral("qrc:/qt/qml/Qirfa/Quran/Share/card_picture_dialog.qml")));
    QObject* dialog = component.createWithInitialProperties(
        {{QStringLiteral("answer"), QVariant::fromValue<QObject*>(answer)},
         {QStringLiteral("title"), QStringLiteral("اختر صورة")},
         {QStringLiteral("nameFilters"), QStringList{cardPictureFilter()}},
         {QStringLiteral("currentFolder"),
          QUrl::fromLocalFile(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation))},
         {QStringLiteral("parentWindow"), QVariant::fromValue<QObject*>(window)}});
    if (!dialog) {
        debugLog(QStringLiteral("[CardStudio] "), QStringLiteral("no file dialog: ") + component.errorString());
        // The destructor finishes the promise with none, so the future returned below is already
        // complete.
        delete answer;
        return promise->future();
    }
    // The handlers call destroy(), which QML refuses for an object marked as owned by C++. The
    // window as parent then keeps the garbage collector off the open dialog and deletes it with
    // the window.
    QJSEngine::setObjectOwnership(dialog, QJSEngine::JavaScriptOwnership);
    dialog->setParent(window);
    QMetaObject::invokeMethod(dialog, "open");
    return promise->future();
}

} // namespace sq

#include "card_picture_picker.moc"
