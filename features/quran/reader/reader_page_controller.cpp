/*
 * Relays jumps and animated moves to the attached view as signals and stores the position it
 * reports back. Each animated move waits in a map under a rising serial, and every way a move can
 * end goes through finishUpTo.
 */
#include "features/quran/reader/reader_page_controller.h"

#include <cmath>

namespace sq {

ReaderPageController::ReaderPageController(double initialPosition, QObject* parent)
    : QObject(parent)
    , m_initial(initialPosition)
    , m_position(initialPosition)
{
}

ReaderPageController::~ReaderPageController()
{
    // A QPromise destroyed unfinished cancels its future, so pending moves are finished first.
    finishUpTo(m_serial);
}

void ReaderPageController::jumpTo(double position)
{
    if (m_disposed || !attached())
        return;
    // A jump ends any move under way.
    finishUpTo(m_serial);
    emit jumpRequested(position);
}

QFuture<void> ReaderPageController::animateTo(double position, int durationMs)
{
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> future = promise->future();
    if (m_disposed || !attached()) {
        promise->finish();
        return future;
    }
    // A newer move interrupts the older ones; their futures finish.
    finishUpTo(m_serial);
    const int serial = ++m_serial;
    // Stored before the signal, so a view that reports the move done from within its handler finds
    // it.
    m_moves.emplace(serial, std::move(promise));
    emit animateRequested(position, durationMs, serial);
    return future;
}

void ReaderPageController::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    finishUpTo(m_serial);
}

void ReaderPageController::attachView()
{
    if (m_disposed)
        return;
    // Attached means exactly one view: a second one turns it false, and it is true again when
    // either leaves.
    const bool was = attached();
    ++m_views;
    if (was != attached())
        emit attachedChanged();
}

void ReaderPageController::detachView()
{
    if (m_views == 0)
        return;
    const bool was = attached();
    --m_views;
    if (m_views == 0) {
        // The view's extents go with it; its position stays for the next view.
        m_hasExtents = false;
        finishUpTo(m_serial);
    }
    if (was != attached())
        emit attachedChanged();
}

void ReaderPageController::reportPosition(double position, double maxExtent)
{
    if (!std::isfinite(position))
        return;
    // The first report after a detach counts as a change even at the same position, because the
    // extents become known again.
    const bool changed = !m_hasExtents || position != m_position || maxExtent != m_maxExtent;
    m_hasExtents = true;
    m_position = position;
    m_maxExtent = std::max(0.0, maxExtent);
    if (changed)
        emit positionChanged();
}

void ReaderPageController::reportMoveDone(int serial)
{
    finishUpTo(serial);
}

void ReaderPageController::finishUpTo(int serial)
{
    // With moves 4 and 5 pending, a report of 5 finishes both, and a late report of 4 finds
    // nothing. Each entry leaves the map before its promise finishes, so code run by that finish
    // can start a new move.
    while (!m_moves.empty() && m_moves.begin()->first <= serial) {
        auto promise = m_moves.begin()->second;
        m_moves.erase(m_moves.begin());
        promise->finish();
    }
}

} // namespace sq
