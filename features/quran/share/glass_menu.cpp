/*
 * Opens the QML glass menu from C++ and turns its answer into a future. showGlassMenu gets a
 * presenter for the context's engine and calls its openFor with the rows as variant maps and a
 * GlassMenuAnswer for the reply. That object and the returned future share one promise, which the
 * first answer finishes. A menu that cannot open gives a finished future without a value, so the
 * caller handles it like a dismissed one.
 */
#include "features/quran/share/glass_menu.h"

#include "core/platform/debug_log.h"
#include "features/quran/share/qml_presenter.h"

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

// Receives the QML route's answer once it has closed.
class GlassMenuAnswer : public QObject
{
    Q_OBJECT
public:
    explicit GlassMenuAnswer(std::shared_ptr<QPromise<std::optional<QVariant>>> promise)
        : m_promise(std::move(promise))
    {
    }
    Q_INVOKABLE void answer(bool chosen, const QVariant& value)
    {
        // A repeated answer is dropped: the promise takes one result, and the object stays
        // callable until the event loop deletes it.
        if (m_promise->future().isFinished())
            return;
        // A chosen row whose value is an invalid QVariant still gives an engaged optional, so it
        // stays distinct from no choice.
        m_promise->addResult(chosen ? std::optional<QVariant>(value) : std::nullopt);
        m_promise->finish();
        deleteLater();
    }

private:
    std::shared_ptr<QPromise<std::optional<QVariant>>> m_promise;
};

QFuture<std::optional<QVariant>> none()
{
    return QtFuture::makeReadyFuture(std::optional<QVariant>());
}

QObject* presenterOf(QQmlEngine* engine)
{
    return shareQmlPresenter(engine,
                             "QtObject {\n"
                             "    function openFor(context, actions, theme, title, anchor, note, answerer) {\n"
                             "        return GlassMenu.openFor(context, actions, theme, title, anchor, note, answerer)\n"
                             "    }\n"
                             "}\n",
                             QStringLiteral("glass_menu_presenter"));
}

} // namespace

QVariantMap GlassMenuAction::toVariant() const
{
    return {{QStringLiteral("value"), value},       {QStringLiteral("glyph"), glyph},
            {QStringLiteral("regular"), regular},   {QStringLiteral("title"), title},
            {QStringLiteral("subtitle"), subtitle}, {QStringLiteral("enabled"), enabled}};
}

QFuture<std::optional<QVariant>> showGlassMenu(QQuickItem* context, const QList<GlassMenuAction>& actions,
                                               const ShareStudioTheme& theme, const QString& title,
                                               std::optional<QRectF> anchor, const QString& note)
{
    QQmlEngine* engine = context ? qmlEngine(context) : nullptr;
    if (!engine || !context->window())
        return none();
    QObject* presenter = presenterOf(engine);
    if (!presenter)
        return none();
    auto promise = std::make_shared<QPromise<std::optional<QVariant>>>();
    promise->start();
    auto* answer = new GlassMenuAnswer(promise);
    // C++ ownership keeps the JavaScript collector from deleting the object while the menu is
    // open. The engine as parent bounds its life: if the engine goes before an answer, the last
    // reference to the promise goes too and the future is cancelled.
    QJSEngine::setObjectOwnership(answer, QJSEngine::CppOwnership);
    answer->setParent(engine);
    QVariantList rows;
    for (const GlassMenuAction& action : actions)
        rows.append(action.toVariant());
    // The arguments travel as QVariant because a QML function's untyped parameters have that type.
    // A missing anchor goes as an invalid variant, which QML sees as undefined.
    const bool opened = QMetaObject::invokeMethod(
        presenter, "openFor", Q_ARG(QVariant, QVariant::fromValue(context)), Q_ARG(QVariant, rows),
        Q_ARG(QVariant, QVariant::fromValue(theme)), Q_ARG(QVariant, title),
        Q_ARG(QVariant, anchor ? QVariant(*anchor) : QVariant()), Q_ARG(QVariant, note),
        Q_ARG(QVariant, QVariant::fromValue<QObject*>(answer)));
    if (!opened) {
        debugLog(QStringLiteral("[GlassMenu] "), QStringLiteral("cannot open"));
        // Finishes the promise and frees the answer object by the same path a closed menu takes.
        answer->answer(false, {});
    }
    return promise->future();
}

} // namespace sq

#include "glass_menu.moc"
