/*
 * Turns Ctrl key presses into zoom commands for the reader and into signals for search, sidebar
 * and tabs. An event filter on the application catches each press as it arrives at a window,
 * translates it to a Latin key and matches it against the table. A true result consumes the key
 * before any item sees it; false lets it continue as usual. The matching and translating functions
 * keep no state, so they can be tested without a window.
 */
#include "features/quran_shell/windows_shortcuts.h"

#include "core/guide/guide_service.h"
#include "features/quran_shell/desktop_commands/desktop_reader_commands.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>

namespace sq {

CtrlShortcutMatch matchCtrlShortcut(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat, int tabCount)
{
    // AltGr arrives as Ctrl+Alt on Windows, so refusing Alt also lets characters typed with AltGr
    // through.
    if (autoRepeat || !(modifiers & Qt::ControlModifier) || (modifiers & (Qt::AltModifier | Qt::MetaModifier)))
        return {};
    const bool keypad = modifiers & Qt::KeypadModifier;
    if (key == Qt::Key_Equal || key == Qt::Key_Plus)
        return {CtrlShortcut::ZoomIn};
    // Shift turns "-" into "_" on most layouts; it still zooms out.
    if (key == Qt::Key_Minus || (key == Qt::Key_Underscore && (modifiers & Qt::ShiftModifier)))
        return {CtrlShortcut::ZoomOut};
    // The zoom keys had to be tested above this line, since "+" and "_" often need Shift.
    // Everything below requires Shift to be up.
    if (modifiers & Qt::ShiftModifier)
        return {};
    switch (key) {
    case Qt::Key_0:
        return {CtrlShortcut::ZoomReset};
    case Qt::Key_F:
        return {CtrlShortcut::Search};
    case Qt::Key_B:
        return {CtrlShortcut::ToggleSidebar};
    case Qt::Key_Comma:
        // The last tab, so index 4 of five. With no tabs there is no match and the key travels on.
        return tabCount > 0 ? CtrlShortcutMatch{CtrlShortcut::SelectTab, tabCount - 1} : CtrlShortcutMatch{};
    default:
        break;
    }
    if (key >= Qt::Key_1 && key <= Qt::Key_9 && !keypad) {
        // The digit codes are consecutive, so Key_3 gives index 2.
        const int tab = key - Qt::Key_1;
        if (tab < tabCount)
            return {CtrlShortcut::SelectTab, tab};
    }
    return {};
}

int latinShortcutKey(int key, quint32 windowsVirtualKey)
{
    // Arrows and other special keys lie outside this range too, but their virtual keys match
    // nothing below, so they come back unchanged.
    const bool latin = (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde);
    if (latin || windowsVirtualKey == 0)
        return key;
    // Windows virtual keys: letters and digits are their ASCII codes; the OEM keys below.
    if ((windowsVirtualKey >= 'A' && windowsVirtualKey <= 'Z') || (windowsVirtualKey >= '0' && windowsVirtualKey <= '9'))
        return int(windowsVirtualKey);
    switch (windowsVirtualKey) {
    case 0xBB: // VK_OEM_PLUS, the "=" key
        return Qt::Key_Equal;
    case 0xBC: // VK_OEM_COMMA
        return Qt::Key_Comma;
    case 0xBD: // VK_OEM_MINUS
        return Qt::Key_Minus;
    default:
        return key;
    }
}

WindowsShortcuts::WindowsShortcuts(QObject* parent)
    : WindowsShortcuts(DesktopReaderCommands::instance(), parent)
{
}

WindowsShortcuts::WindowsShortcuts(DesktopReaderCommands& commands, QObject* parent)
    : QObject(parent)
    , m_commands(commands)
{
    // The application object must already exist, otherwise no filter is installed and no shortcut
    // fires.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

WindowsShortcuts::~WindowsShortcuts()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

void WindowsShortcuts::setTabCount(int count)
{
    if (count == m_tabCount)
        return;
    m_tabCount = count;
    emit tabCountChanged();
}

bool WindowsShortcuts::handleKeyPress(const QKeyEvent& event)
{
    // Stays 0 on other platforms, which makes latinShortcutKey return the key as it is.
    quint32 virtualKey = 0;
#ifdef Q_OS_WIN
    virtualKey = event.nativeVirtualKey();
#endif
    const int key = latinShortcutKey(event.key(), virtualKey);
    const CtrlShortcutMatch match = matchCtrlShortcut(key, event.modifiers(), event.isAutoRepeat(), m_tabCount);
    switch (match.action) {
    case CtrlShortcut::None:
        return false;
    // A zoom key with nobody to zoom travels on.
    case CtrlShortcut::ZoomIn:
        return m_commands.zoomIn();
    case CtrlShortcut::ZoomOut:
        return m_commands.zoomOut();
    case CtrlShortcut::ZoomReset:
        return m_commands.zoomReset();
    case CtrlShortcut::Search:
        emit searchRequested();
        return true;
    case CtrlShortcut::ToggleSidebar:
        emit sidebarToggleRequested();
        return true;
    case CtrlShortcut::SelectTab:
        emit tabRequested(match.tab);
        return true;
    }
    return false;
}

bool WindowsShortcuts::eventFilter(QObject* watched, QEvent* event)
{
    // The key reaches the window first and its focused item after; only the first counts.
    if (event->type() != QEvent::KeyPress || !watched->isWindowType())
        return false;
    // While a tour is up every key is the tour's.
    if (GuideService::instance().isRunning())
        return false;
    try {
        // Slots connected directly to the signals run inside this call. Exceptions must not pass
        // through Qt's event dispatch, so one thrown here leaves the key unhandled instead.
        return handleKeyPress(*static_cast<QKeyEvent*>(event));
    } catch (...) {
        return false;
    }
}

} // namespace sq
