#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>

class QKeyEvent;

namespace sq {

class DesktopReaderCommands;

// What a Ctrl key press asks for.
enum class CtrlShortcut { None, ZoomIn, ZoomOut, ZoomReset, Search, ToggleSidebar, SelectTab };

struct CtrlShortcutMatch
{
    CtrlShortcut action = CtrlShortcut::None;
    int tab = -1; // SelectTab only
    bool operator==(const CtrlShortcutMatch&) const = default;
};

// The Ctrl shortcut table. A key press counts only as a first press (never a repeat), with
// Ctrl held and neither Alt nor Meta; Shift only for the zoom keys. "=" / "+" / keypad "+"
// zoom in, "-" zooms out, "0" resets, F searches, B toggles the sidebar, "," picks the last
// tab and the main-row digits 1..9 pick a tab that exists. `key` is the Latin key (see
// `latinShortcutKey`).
CtrlShortcutMatch matchCtrlShortcut(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat, int tabCount);

// The key a shortcut is matched on. Under a non-Latin layout (Arabic) a letter key reports
// its own letter; on Windows the virtual key code still names the Latin key, so that Ctrl+F
// searches whatever layout is active.
int latinShortcutKey(int key, quint32 windowsVirtualKey);

// The Ctrl shortcuts of the desktop layout: a handler of every key press the application
// receives, whichever view has focus, from its creation to its destruction. Zoom keys reach
// the reader through the desktop command registry and count as handled only while a reader
// is on screen; the others ask the shell through the signals. In QML: WindowsShortcuts.
class WindowsShortcuts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int tabCount READ tabCount WRITE setTabCount NOTIFY tabCountChanged)

public:
    explicit WindowsShortcuts(QObject* parent = nullptr);
    WindowsShortcuts(DesktopReaderCommands& commands, QObject* parent = nullptr);
    ~WindowsShortcuts() override;

    int tabCount() const { return m_tabCount; }
    void setTabCount(int count);

    // The whole decision for one key press: acts, and says whether the key was handled.
    bool handleKeyPress(const QKeyEvent& event);

signals:
    void tabCountChanged();
    void tabRequested(int tab);
    void sidebarToggleRequested();
    void searchRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DesktopReaderCommands& m_commands;
    int m_tabCount = 5;
};

} // namespace sq
