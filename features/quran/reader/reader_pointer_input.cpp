/*
 * Sorts wheel events into two routes to the screen state: those with a scroll phase are summed
 * into a pan and reported as running totals, those without one hand over a single vertical delta.
 * An event starts out ignored and is accepted when the screen takes it or throws, so the rest goes
 * on to the items below. The pan total, the scale and the panning flag live across the events of a
 * gesture, and pinches feed the scale through event().
 */
#include "features/quran/reader/reader_pointer_input.h"

#include "features/quran/page_view/mushaf_zoom_viewer.h"
#include "features/quran/reader/mushaf_reader_screen_state.h"

#include <QtGui/QNativeGestureEvent>
#include <QtGui/QWheelEvent>

namespace sq {

ReaderPointerInput::ReaderPointerInput(QQuickItem* parent)
    : QQuickItem(parent)
{
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptTouchEvents(false);
}

void ReaderPointerInput::setScreen(MushafReaderScreenState* screen)
{
    if (screen == m_screen)
        return;
    m_screen = screen;
    emit screenChanged();
}

void ReaderPointerInput::wheelEvent(QWheelEvent* event)
{
    // Ignored first, so that the early returns below all leave the event to the items underneath.
    event->ignore();
    if (!m_screen || (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
        return;
    try {
        if (event->phase() != Qt::NoScrollPhase) {
            // A trackpad gesture: its pan is the sum of its deltas, fingers down positive.
            if (event->phase() == Qt::ScrollBegin) {
                m_pan = {};
                m_scale = 1.0;
                m_panning = true;
                m_screen->panZoomStart();
            }
            // The glide after the fingers lift is not added to the pan; the gesture is over for
            // this item at the first momentum event.
            if (event->phase() == Qt::ScrollEnd || event->phase() == Qt::ScrollMomentum) {
                m_panning = false;
                return;
            }
            // An update that arrives without a begin opens the gesture itself, so the screen gets
            // a start before its first update.
            if (!m_panning) {
                m_panning = true;
                m_pan = {};
                m_scale = 1.0;
                m_screen->panZoomStart();
            }
            // Deltas of 10 and then 15 are reported as 10 and then 25.
            m_pan += QPointF(event->pixelDelta());
            if (m_screen->zoomed() || m_screen->continuousMode() || m_screen->landscapeScrollMode())
                return;
            m_screen->panZoomUpdate(m_pan.x(), m_pan.y(), m_scale);
            event->accept();
            return;
        }
        const QPointF delta = MushafZoomViewer::scrollDeltaOf(*event);
        if (m_screen->wheel(delta.y()))
            event->accept();
    } catch (...) {
        // A failing turn must not escape into the event loop.
        event->accept();
    }
}

bool ReaderPointerInput::event(QEvent* event)
{
    if (event->type() == QEvent::NativeGesture) {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        // The value is a relative step, so steps multiply: two of 0.1 give 1.21.
        if (gesture->gestureType() == Qt::ZoomNativeGesture)
            m_scale *= 1.0 + gesture->value();
        // The zoom viewer below takes the pinch itself.
        event->ignore();
        return false;
    }
    return QQuickItem::event(event);
}

} // namespace sq
