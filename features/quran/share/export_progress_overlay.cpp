/*
 * Puts a progress view on the window's layer and holds the message that goes with it. show()
 * builds the view if there is none and hands it this object as its overlay property; message
 * changes are announced by messageChanged. dismiss() deletes the view and empties the message,
 * after which show() can build a new one.
 */
#include "features/quran/share/export_progress_overlay.h"

#include "core/kit/kit_window.h"
#include "core/platform/debug_log.h"

#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>

namespace sq {

ExportProgressOverlay::ExportProgressOverlay(QQuickItem* context, ShareStudioTheme theme, QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_theme(std::move(theme))
{
}

ExportProgressOverlay::~ExportProgressOverlay()
{
    if (m_entry)
        delete m_entry.data();
}

void ExportProgressOverlay::setMessage(const QString& message)
{
    if (message == m_message)
        return;
    m_message = message;
    emit messageChanged();
}

void ExportProgressOverlay::show(const QString& message)
{
    // Set before the view exists, so the view can read it from the start. If one is already up,
    // this is all show() does.
    setMessage(message);
    if (m_entry)
        return;
    QQuickItem* layer = m_context ? KitWindow::layer(m_context) : nullptr;
    QQmlEngine* engine = m_context ? qmlEngine(m_context) : nullptr;
    if (!layer || !engine)
        return;
    QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/qt/qml/Qirfa/Quran/Share/qml/ExportProgressOverlayView.qml")));
    if (!component.isReady()) {
        debugLog(QStringLiteral("[MushafShare] "), QStringLiteral("cannot load the progress overlay: ") + component.errorString());
        return;
    }
    QObject* object = component.createWithInitialProperties({{QStringLiteral("overlay"), QVariant::fromValue(this)}},
                                                            engine->rootContext());
    auto* view = qobject_cast<QQuickItem*>(object);
    if (!view) {
        debugLog(QStringLiteral("[MushafShare] "), QStringLiteral("cannot make the progress overlay: ") + component.errorString());
        // The object may exist without being an item; deleting null is harmless.
        delete object;
        return;
    }
    // C++ ownership keeps the garbage collector away from the view. setParentItem() sets just the
    // visual parent, so deleting it falls to dismiss() or the destructor.
    QQmlEngine::setObjectOwnership(view, QQmlEngine::CppOwnership);
    view->setParentItem(layer);
    m_entry = view;
}

void ExportProgressOverlay::update(const QString& message)
{
    setMessage(message);
}

void ExportProgressOverlay::dismiss()
{
    if (m_entry)
        delete m_entry.data();
    m_entry = nullptr;
    setMessage(QString());
}

std::unique_ptr<ExportProgressOverlay> readerExportProgress(QQuickItem* context)
{
    return std::make_unique<ExportProgressOverlay>(context, readerShareTheme());
}

} // namespace sq
