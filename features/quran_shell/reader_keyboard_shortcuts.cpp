#include "features/quran_shell/reader_keyboard_shortcuts.h"

#include "core/guide/guide_service.h"
#include "core/schedule/frame_scheduler.h"
#include "features/quran_shell/desktop_commands/desktop_reader_commands.h"

#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>

namespace sq {

ReaderKeyIntent readerKeyIntent(int key, Qt::KeyboardModifiers modifiers)
{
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
    setFlag(ItemIsFocusScope);
    setActiveFocusOnTab(false);
}

void ReaderKeyboardShortcuts::componentComplete()
{
    QQuickItem::componentComplete();
    setFocus(true);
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
}

void ReaderKeyboardShortcuts::refocusAfterFrame()
{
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
