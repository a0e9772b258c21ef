/*
 * Decides where the main window opens and keeps account of its normal rectangle until it closes.
 * The window is centred first, a readable saved record may then replace that geometry, and only
 * afterwards do tracking and the show begin. From then on change signals keep the last normal
 * rectangle and whether a minimised window came from maximised. The close event turns these, or
 * the system's own record where there is one, into the bytes for the store.
 */
#include "core/main_window/main_window_host.h"

#include "core/main_window/main_window_platform.h"
#include "core/main_window/window_geometry.h"
#include "core/platform/test_mode.h"

#include <QtCore/QEvent>
#include <QtQuick/QQuickWindow>

namespace sq {

namespace {

// Neither maximised, minimised nor full screen (the active flag may ride along).
bool isNormal(const QWindow* window)
{
    return !(window->windowStates() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

} // namespace

// The member order matters: m_store is initialised before m_remember reads it, so a null store
// turns remembering off and is never called.
MainWindowHost::MainWindowHost(std::unique_ptr<WindowPlacementStore> store, bool remember, QObject* parent)
    : QObject(parent)
    , m_store(std::move(store))
    , m_remember(remember && m_store)
{
}

MainWindowHost* MainWindowHost::attachTo(QQuickWindow* window)
{
    return new MainWindowHost(WindowPlacementStore::forPlatform(), !isTestMode(), window);
}

void MainWindowHost::prepareAndShow(QQuickWindow* window)
{
    m_window = window;
    window->setMinimumSize(QSize(kMinWindowWidth, kMinWindowHeight));
    QRect start = main_window_platform::centredGeometry(window);
    // Only the size changes; the top left corner stays that of the centred rectangle.
    if (m_startSize.isValid())
        start.setSize(m_startSize);
    // This geometry stays when nothing is saved, the bytes don't decode or the placement is
    // refused.
    window->setGeometry(start);

    bool startMaximized = false;
    if (m_remember) {
        if (std::optional<QByteArray> bytes = m_store->read()) {
            if (std::optional<WindowPlacementRecord> saved = WindowPlacementRecord::decode(*bytes)) {
                const WindowPlacementRecord::Restore restore = saved->forRestoring();
                // The maximised state counts only with an applied rectangle; a refused one opens
                // centred and normal.
                if (main_window_platform::applyPlacement(window, restore.record))
                    startMaximized = restore.startMaximized;
            }
        }
    }
    // Taken before the show, while the geometry is still the rectangle to restore to.
    m_normal = window->geometry();
    m_restoreToMaximized = startMaximized;
    track(window);
    main_window_platform::followSystemTitleBarTheme(window);

    if (startMaximized)
        window->showMaximized();
    else
        window->showNormal();
}

void MainWindowHost::track(QWindow* window)
{
    auto keepNormal = [this] {
        if (m_window && isNormal(m_window) && m_window->isVisible())
            m_normal = m_window->geometry();
    };
    connect(window, &QWindow::xChanged, this, keepNormal);
    connect(window, &QWindow::yChanged, this, keepNormal);
    connect(window, &QWindow::widthChanged, this, keepNormal);
    connect(window, &QWindow::heightChanged, this, keepNormal);
    // Minimised and full screen match neither branch, so the flag keeps what the earlier state
    // left.
    connect(window, &QWindow::windowStateChanged, this, [this](Qt::WindowState state) {
        // A window minimised from maximised restores to maximised, as the system's own
        // placement remembers it.
        if (state == Qt::WindowMaximized)
            m_restoreToMaximized = true;
        else if (state == Qt::WindowNoState)
            m_restoreToMaximized = false;
    });
    // The close event reaches the host before the window handles it, while the native window
    // still exists.
    window->installEventFilter(this);
}

WindowPlacementRecord MainWindowHost::currentPlacement() const
{
    if (m_window) {
        if (std::optional<WindowPlacementRecord> native = main_window_platform::nativePlacement(m_window))
            return native->forSaving();
    }
    WindowPlacementRecord record;
    record.flags = m_restoreToMaximized ? WindowPlacementRecord::kRestoreToMaximized : 0;
    // States can be combined, so minimised is tested first; the flag above still tells what it was
    // minimised from. Full screen is recorded as maximised.
    const Qt::WindowStates states = m_window ? m_window->windowStates() : Qt::WindowStates();
    if (states & Qt::WindowMinimized)
        record.showCmd = WindowPlacementRecord::kShowMinimized;
    else if (states & (Qt::WindowMaximized | Qt::WindowFullScreen))
        record.showCmd = WindowPlacementRecord::kShowMaximized;
    else
        record.showCmd = WindowPlacementRecord::kShowNormal;
    record.setNormalRect(m_normal);
    return record.forSaving();
}

bool MainWindowHost::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::Close)
        save();
    // The base filter returns false, so the close still reaches the window.
    return QObject::eventFilter(watched, event);
}

void MainWindowHost::save()
{
    if (!m_remember || !m_window)
        return;
    if (isNormal(m_window))
        m_normal = m_window->geometry();
    m_store->write(currentPlacement().encode());
}

} // namespace sq
