/*
 * Turns key presses that reach the reader's focus scope into leaf turns or an overlay dismissal,
 * and keeps the keyboard focus there so that the presses arrive. Focus returns by two deferred
 * paths. A claim, requested on completion and on visibility, window, focus and route changes, acts
 * only if mayClaimFocusFrom agrees once the frame is done. A refocus, requested when the bindings
 * are switched on, does not ask who holds the focus. Each path has its own generation counter, so
 * one never cancels the other.
 */
#include "features/quran_shell/reader_keyboard_shortcuts.h"

#include "core/guide/guide_service.h"
#include "core/schedule/frame_scheduler.h"
#include "features/quran_shell/desktop_commands/desktop_reader_commands.h"

#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtQuick/QQuickWindow>

namespace sq {

ReaderKeyIntent readerKeyIntent(int key, Qt::KeyboardModifiers modifiers)
{
    // Tested before the key: Ctrl+Shift+Space stops here, while the Space case alone would read
    // its Shift as PreviousLeaf.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return ReaderKeyIntent::None;
    const bool shift = modifiers & Qt::ShiftModifier;
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_PageDown:
        return shift ? ReaderKeyIntent::None : ReaderKeyIntent::NextLeaf;
    case Qt::Key_Right:
    case Qt::Key_PageUp:
        return shift ? ReaderKeyIntent::None : ReaderKeyIntent::PreviousLeaf;
    case Qt::Key_Space:
        return shift ? ReaderKeyIntent::PreviousLeaf : ReaderKeyIntent::NextLeaf;
    case Qt::Key_Escape:
        return shift ? ReaderKeyIntent::None : ReaderKeyIntent::DismissOverlay;
    default:
        return ReaderKeyIntent::None;
    }
}

ReaderKeyboardShortcuts::ReaderKeyboardShortcuts(QQuickItem* parent)
    : QQuickItem(parent)
    , m_commands(&DesktopReaderCommands::instance())
{
    // As a scope the item reports active focus while a view inside it holds the focus, which the
    // hasActiveFocus test in mayClaimFocusFrom relies on.
    setFlag(ItemIsFocusScope);
    setActiveFocusOnTab(false);
}

void ReaderKeyboardShortcuts::componentComplete()
{
    QQuickItem::componentComplete();
    setFocus(true);
    // The focus scopes above may hold no focus yet (a route that replaced another): the keys
    // take it once the frame is built.
    claimFocusAfterFrame();
}

// Leaving a scene arrives here with a null window, which only drops the old connections. Hiding
// asks for nothing: a pending claim fails its own visibility test.
void ReaderKeyboardShortcuts::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange)
        watchWindow(value.window);
    else if (change == ItemVisibleHasChanged && value.boolValue)
        claimFocusAfterFrame();
}

void ReaderKeyboardShortcuts::watchWindow(QQuickWindow* target)
{
    // Both go before the null test, so no handler of the former window stays behind.
    disconnect(m_windowFocus);
    disconnect(m_focusedVisible);
    if (!target)
        return;
    // A sheet, a dialog or a route that closes leaves the focus on the window or on a scope
    // above the reader: the keys take it back.
    m_windowFocus = connect(target, &QQuickWindow::activeFocusItemChanged, this, [this] {
        QQuickItem* focused = window()->activeFocusItem();
        // A hidden view keeps the focus it had (and would swallow the keys): follow the
        // visibility of the one holding it.
        disconnect(m_focusedVisible);
        // Replaced at each focus change, so at most one view is watched for visibility.
        if (focused)
            m_focusedVisible = connect(focused, &QQuickItem::visibleChanged, this, [this] {
                if (window() && mayClaimFocusFrom(window()->activeFocusItem()))
                    claimFocusAfterFrame();
            });
        // Only a first filter: the claim repeats the test after the frame, when the focus may have
        // moved on.
        if (mayClaimFocusFrom(focused))
            claimFocusAfterFrame();
    });
    // The signal tells only of later changes, so the focus the window has now is judged here.
    claimFocusAfterFrame();
}

bool ReaderKeyboardShortcuts::mayClaimFocusFrom(const QQuickItem* focused) const
{
    if (!m_enabled || !m_routeCurrent || !isComponentComplete() || !window() || !isVisible())
        return false;
    // Also ends the cycle: taking the focus fires activeFocusItemChanged, and this test then
    // refuses another claim.
    if (hasActiveFocus())
        return false;
    return !focused || !focused->isVisible() || focused == window()->contentItem() || focused->isAncestorOf(this);
}

void ReaderKeyboardShortcuts::claimFocusAfterFrame()
{
    // Three requests before the frame ends take numbers 1, 2 and 3, and only the callback holding
    // 3 goes on. The conditions are read in the callback, so a route that covers the shell
    // meanwhile stops the claim.
    const int generation = ++m_claimGeneration;
    QPointer<ReaderKeyboardShortcuts> self(this);
    FrameScheduler::instance().runAfterFrame(this, [self, generation] {
        if (!self || generation != self->m_claimGeneration || !self->window())
            return;
        if (self->mayClaimFocusFrom(self->window()->activeFocusItem()))
            self->forceActiveFocus(Qt::OtherFocusReason);
    });
}

void ReaderKeyboardShortcuts::setBindingsEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    emit bindingsEnabledChanged();
    if (enabled)
        refocusAfterFrame();
}

void ReaderKeyboardShortcuts::setRouteCurrent(bool current)
{
    if (current == m_routeCurrent)
        return;
    m_routeCurrent = current;
    emit routeCurrentChanged();
    if (current)
        claimFocusAfterFrame();
}

void ReaderKeyboardShortcuts::refocusAfterFrame()
{
    // A claim requested in the same frame leaves this number alone, so the refocus still runs,
    // provided bindings and route are both still on.
    const int generation = ++m_refocusGeneration;
    QPointer<ReaderKeyboardShortcuts> self(this);
    FrameScheduler::instance().runAfterFrame(this, [self, generation] {
        if (!self || generation != self->m_refocusGeneration || !self->m_enabled || !self->m_routeCurrent)
            return;
        self->forceActiveFocus(Qt::OtherFocusReason);
    });
}

void ReaderKeyboardShortcuts::keyPressEvent(QKeyEvent* event)
{
    // Ignored first, so every return that does not accept lets the press travel on to the parent
    // items.
    event->ignore();
    // While a tour is up its keys are the tour's.
    if (!m_enabled || GuideService::instance().isRunning())
        return;
    switch (readerKeyIntent(event->key(), event->modifiers())) {
    case ReaderKeyIntent::None:
        return;
    case ReaderKeyIntent::NextLeaf:
        m_commands->nextLeaf();
        event->accept();
        return;
    case ReaderKeyIntent::PreviousLeaf:
        m_commands->previousLeaf();
        event->accept();
        return;
    case ReaderKeyIntent::DismissOverlay:
        if (m_commands->dismiss())
            event->accept();
        return;
    }
}

} // namespace sq
