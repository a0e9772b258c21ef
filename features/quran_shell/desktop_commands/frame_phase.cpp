#include "features/quran_shell/desktop_commands/frame_phase.h"

#include "core/platform/debug_log.h"
#include "core/platform/error.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>

namespace sq {

FramePhase::FramePhase()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

FramePhase& FramePhase::instance()
{
    static FramePhase* phase = new FramePhase;
    return *phase;
}

bool FramePhase::eventFilter(QObject* watched, QEvent* event)
{
    // A window polishes, syncs and renders while it handles an update request, or an expose
    // (the first frame). The queued end runs once that handling has returned to the loop.
    const QEvent::Type type = event->type();
    if ((type == QEvent::UpdateRequest || type == QEvent::Expose) && watched->isWindowType()) {
        begin();
        QMetaObject::invokeMethod(this, &FramePhase::end, Qt::QueuedConnection);
    }
    return false;
}

void FramePhase::afterFrame(QObject* context, std::function<void()> fn)
{
    if (!midFrame()) {
        fn();
        return;
    }
    m_pending.push_back({context != nullptr, context, std::move(fn)});
}

void FramePhase::begin()
{
    ++m_depth;
}

void FramePhase::end()
{
    if (m_depth == 0 || --m_depth > 0)
        return;
    std::vector<Pending> batch;
    batch.swap(m_pending);
    for (Pending& p : batch) {
        if (p.hasContext && !p.context)
            continue;
        try {
            p.fn();
        } catch (...) {
            debugLog(u"frame phase: ", exceptionText(std::current_exception()));
        }
    }
}

FramePhase::Scope::Scope(FramePhase& phase)
    : m_phase(phase)
{
    m_phase.begin();
}

FramePhase::Scope::~Scope()
{
    m_phase.end();
}

} // namespace sq
