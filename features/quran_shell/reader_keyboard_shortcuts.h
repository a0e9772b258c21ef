#pragma once

#include <QtQuick/QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace sq {

class DesktopReaderCommands;

enum class ReaderKeyIntent { None, NextLeaf, PreviousLeaf, DismissOverlay };

// The reader key table: Arrow Left, Page Down and Space turn to the next leaf; Arrow Right,
// Page Up and Shift+Space to the previous one; Escape dismisses the reader's topmost overlay.
// Ctrl, Alt and Meta must be released and Shift exactly as listed; the keypad flag (Num
// Lock) is ignored; repeats count.
ReaderKeyIntent readerKeyIntent(int key, Qt::KeyboardModifiers modifiers);

// The reader keys of the desktop layout: a focus scope around the layout that takes the key
// presses its focused views leave unhandled. Only while `bindingsEnabled` (the mushaf tab is
// current). Leaf keys are consumed whenever they apply; Escape only when the reader closed
// something, else it travels on. While the reader keys are the visible destination they hold
// the keyboard focus: after the frame they take it whenever it rests on none of the window's
// views, on a hidden one or on one of their own ancestors (at start-up, after another route or a sheet closes,
// back on the mushaf tab), never from a view that holds it (a text field, a sheet), and not
// while another route covers the shell (`routeCurrent` false). In QML:
// ReaderKeyboardShortcuts.
class ReaderKeyboardShortcuts : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool bindingsEnabled READ bindingsEnabled WRITE setBindingsEnabled NOTIFY bindingsEnabledChanged)
    Q_PROPERTY(bool routeCurrent READ routeCurrent WRITE setRouteCurrent NOTIFY routeCurrentChanged)

public:
    explicit ReaderKeyboardShortcuts(QQuickItem* parent = nullptr);

    bool bindingsEnabled() const { return m_enabled; }
    void setBindingsEnabled(bool enabled);
    bool routeCurrent() const { return m_routeCurrent; }
    void setRouteCurrent(bool current);

    // Whether the keys would take a focus that rests on `focused` (null: on no view).
    bool mayClaimFocusFrom(const QQuickItem* focused) const;

    // For tests: the registry the keys reach (the process-wide one by default).
    void setCommands(DesktopReaderCommands& commands) { m_commands = &commands; }

signals:
    void bindingsEnabledChanged();
    void routeCurrentChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void refocusAfterFrame();
    void claimFocusAfterFrame();
    void watchWindow(QQuickWindow* window);

    DesktopReaderCommands* m_commands;
    bool m_enabled = true;
    bool m_routeCurrent = true;
    int m_refocusGeneration = 0;
    int m_claimGeneration = 0;
    QMetaObject::Connection m_windowFocus;
    QMetaObject::Connection m_focusedVisible;
};

} // namespace sq
