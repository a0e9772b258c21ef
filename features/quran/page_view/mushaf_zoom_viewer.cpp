/*
 * Shows child items through a zoomable, movable matrix and turns wheel, native gesture, mouse and
 * touch input into changes of it. The static helpers compute a clamped matrix and set it on the
 * controller, whose valueChanged comes back through applyMatrix to the content's transform; the
 * viewer keeps no matrix of its own beyond that transform's copy. Wheel and native steps pass
 * through handleScale, which offers them to the zoom step handler first. Mouse and touch pointers
 * share one table, whose centre drives panning and whose spread drives pinching.
 */
#include "features/quran/page_view/mushaf_zoom_viewer.h"

#include "core/platform/debug_log.h"
#include "features/quran/page_view/mushaf_zoom_glide.h"

#include <QtGui/QPointerEvent>
#include <QtQml/QJSEngine>

#include <algorithm>
#include <cmath>

namespace sq {

// Applies a whole 4 × 4 matrix to an item, which its x, y and scale properties cannot express.
// update() makes the items using it recompute their transform, so an equal matrix is dropped
// first.
class MushafZoomViewer::MatrixTransform : public QQuickTransform
{
public:
    using QQuickTransform::QQuickTransform;
    void setMatrix(const QMatrix4x4& m)
    {
        if (m == m_matrix)
            return;
        m_matrix = m;
        update();
    }
    void applyTo(QMatrix4x4* matrix) const override { *matrix *= m_matrix; }

private:
    QMatrix4x4 m_matrix;
};

namespace {

// Visual children go under the content item, so that the transform moves them; other objects are
// not drawn and only need an owner.
void appendContent(QQmlListProperty<QObject>* list, QObject* object)
{
    auto* viewer = static_cast<MushafZoomViewer*>(list->object);
    if (auto* item = qobject_cast<QQuickItem*>(object))
        item->setParentItem(viewer->contentItem());
    else
        object->setParent(viewer->contentItem());
}

qsizetype contentCount(QQmlListProperty<QObject>* list)
{
    return static_cast<MushafZoomViewer*>(list->object)->contentItem()->childItems().size();
}

QObject* contentAt(QQmlListProperty<QObject>* list, qsizetype index)
{
    // One copy of the list serves both the bounds check and the lookup; an index outside it gives
    // null.
    const auto children = static_cast<MushafZoomViewer*>(list->object)->contentItem()->childItems();
    return index >= 0 && index < children.size() ? children.at(index) : nullptr;
}

bool positiveFinite(double v)
{
    return std::isfinite(v) && v > 0;
}

} // namespace

MushafZoomViewer::MushafZoomViewer(QQuickItem* parent)
    : QQuickItem(parent)
    , m_content(new QQuickItem(this))
{
    m_transform = new MatrixTransform(m_content);
    m_transform->appendToItem(m_content);
    // Touch is taken from the start, but the mouse only once setCanPan turns panning on, so that
    // until then clicks reach the items beneath.
    setAcceptTouchEvents(true);
    setAcceptedMouseButtons(Qt::NoButton);
}

MushafZoomViewer::~MushafZoomViewer() = default;

// Limits the offset so that a zoomed page leaves at most `margin` uncovered at each side. With
// width 400, scale 2 and margin 0, x runs from 400 − 800 = −400 to 0. The inner min keeps the
// lower bound from passing the upper, as std::clamp requires: at scale 0.5 and margin 10 the bound
// 190 becomes 10, which pins a page below fit at the margin.
QMatrix4x4 MushafZoomViewer::clampedMatrix(QSizeF viewport, double x, double y, double s, double margin)
{
    const double w = viewport.width(), h = viewport.height(), m = margin;
    const double cx = std::clamp(x, std::min(w - w * s - m, m), m);
    const double cy = std::clamp(y, std::min(h - h * s - m, m), m);
    QMatrix4x4 matrix;
    matrix.translate(float(cx), float(cy));
    matrix.scale(float(s), float(s), 1.0f);
    return matrix;
}

QMatrix4x4 MushafZoomViewer::zoomedMatrix(const QMatrix4x4& matrix, QPointF focal, QSizeF viewport,
                                          double factor, double margin, double minScale)
{
    // A factor that is no number would otherwise reset the zoom through the clamp.
    if (!positiveFinite(factor))
        return matrix;
    double s0 = mushafMaxAxisScale(matrix);
    // A collapsed matrix has scale 0, which must not become the divisor below; it counts as
    // unzoomed.
    if (!positiveFinite(s0))
        s0 = 1;
    // minScale can lower the floor below kMinZoom but not raise it.
    const double s = std::clamp(factor * s0, std::min(minScale, kMinZoom), kMaxZoom);
    // Close to 1 snaps to the identity, dropping the offset too, so that zooming out ends exactly
    // at fit.
    if (std::abs(s - 1) <= 0.001)
        return QMatrix4x4();
    const QPointF t = mushafTranslation(matrix);
    // Holds the content under the focal point still. With focal x 100, no offset and a zoom from 1
    // to 2, x = 100 − 2 × 100 = −100, and content point 100 lands at 200 − 100 = 100 again. The
    // ratio uses the clamped s rather than factor, so a step at the zoom limit does not shift the
    // page; the final clamp may still move it at the borders.
    const double x = focal.x() - (s / s0) * (focal.x() - t.x());
    const double y = focal.y() - (s / s0) * (focal.y() - t.y());
    return clampedMatrix(viewport, x, y, s, margin);
}

void MushafZoomViewer::zoomBy(MushafTransformationController* controller, QPointF focal, QSizeF viewport,
                              double factor, double margin, double minScale)
{
    if (controller)
        controller->setValue(zoomedMatrix(controller->value(), focal, viewport, factor, margin, minScale));
}

void MushafZoomViewer::panBy(MushafTransformationController* controller, QPointF delta, QSizeF viewport, double margin)
{
    if (!controller)
        return;
    const double s = mushafMaxAxisScale(controller->value());
    // A page at fit or smaller does not pan.
    if (!(s > 1.001))
        return;
    const QPointF t = mushafTranslation(controller->value()) + delta;
    controller->setValue(clampedMatrix(viewport, t.x(), t.y(), s, margin));
}

void MushafZoomViewer::zoomAtCentre(MushafTransformationController* controller, MushafZoomGlide* glide, double factor)
{
    if (!controller || !glide)
        return;
    const QSizeF viewport = controller->viewport();
    if (viewport.isEmpty())
        return;
    // Starts from where a running glide is heading, so that quick repeated commands add up: two
    // steps of 1.5 from scale 1 aim at 2.25, limits allowing, however far the first has got. It
    // must be read before to(), which stops that glide.
    const QMatrix4x4 base = glide->target().value_or(controller->value());
    const QPointF centre(viewport.width() / 2, viewport.height() / 2);
    glide->to(controller, zoomedMatrix(base, centre, viewport, factor));
}

void MushafZoomViewer::setController(MushafTransformationController* controller)
{
    if (controller == m_controller)
        return;
    if (m_controller)
        disconnect(m_controller, nullptr, this, nullptr);
    m_controller = controller;
    if (m_controller) {
        connect(m_controller, &MushafTransformationController::valueChanged, this, &MushafZoomViewer::applyMatrix);
        // A controller attached after layout would otherwise not learn the size until the next
        // geometry change.
        if (!m_viewport.isEmpty())
            m_controller->noteViewport(m_viewport);
    }
    // Needed for a null controller too, which returns the content to the identity.
    applyMatrix();
    emit controllerChanged();
}

QQmlListProperty<QObject> MushafZoomViewer::contentData()
{
    // No clear function is given, so the list can be appended to and read but not emptied from
    // QML.
    return QQmlListProperty<QObject>(this, nullptr, appendContent, contentCount, contentAt, nullptr);
}

void MushafZoomViewer::setCanPan(bool on)
{
    if (on == m_canPan)
        return;
    m_canPan = on;
    setAcceptedMouseButtons(on ? Qt::LeftButton : Qt::NoButton);
    emit canPanChanged();
}

void MushafZoomViewer::setPanDirection(PanDirection direction)
{
    if (direction == m_panDirection)
        return;
    m_panDirection = direction;
    emit panDirectionChanged();
}

void MushafZoomViewer::setMargin(double margin)
{
    if (margin == m_margin)
        return;
    m_margin = margin;
    emit marginChanged();
}

void MushafZoomViewer::setWheelPans(bool on)
{
    if (on == m_wheelPans)
        return;
    m_wheelPans = on;
    emit wheelPansChanged();
}

void MushafZoomViewer::setScaleEnabled(bool on)
{
    if (on == m_scaleEnabled)
        return;
    m_scaleEnabled = on;
    emit scaleEnabledChanged();
}

void MushafZoomViewer::setMinimumScale(double scale)
{
    // An unusable scale leaves the old one in place and sends no signal.
    if (!positiveFinite(scale) || scale == m_minScale)
        return;
    m_minScale = scale;
    emit minimumScaleChanged();
}

void MushafZoomViewer::setZoomStep(const QJSValue& fn)
{
    if (fn.strictlyEquals(m_zoomStepJs))
        return;
    m_zoomStepJs = fn;
    emit zoomStepChanged();
}

void MushafZoomViewer::applyMatrix()
{
    m_transform->setMatrix(m_controller ? m_controller->value() : QMatrix4x4());
}

void MushafZoomViewer::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // The content keeps the viewer's unscaled size; zoom acts through the transform alone.
    m_content->setSize(newGeometry.size());
    m_viewport = newGeometry.size();
    if (m_controller)
        m_controller->noteViewport(m_viewport);
}

bool MushafZoomViewer::zoomed() const
{
    return m_controller && mushafMaxAxisScale(m_controller->value()) > kZoomedAbove;
}

bool MushafZoomViewer::zoomStepConsumed(double factor)
{
    // This handler takes precedence over the script one. True means that the step has been dealt
    // with and the viewer must not zoom.
    if (m_zoomStep)
        return m_zoomStep(factor);
    if (m_zoomStepJs.isCallable()) {
        const QJSValue answer = m_zoomStepJs.call({QJSValue(factor)});
        // A handler that throws counts as not having taken the step, so zooming goes on working.
        if (answer.isError()) {
            debugLog(QStringLiteral("mushaf: "), QStringLiteral("zoom step handler failed: ") + answer.toString());
            return false;
        }
        return answer.toBool();
    }
    return false;
}

// Presents a single step as a complete one-pointer gesture, so that it reaches listeners through
// the same signals as a touch. The action runs between start and update, so the update finds the
// controller already changed. The reported scale is 1 and the closing velocity zero.
void MushafZoomViewer::interaction(QPointF local, QPointF global, const std::function<void()>& action)
{
    emit gestureStarted(global, local);
    action();
    emit gestureUpdated(global, local, 1.0, 0.0, 1);
    emit gestureEnded(QPointF(), 0.0);
}

bool MushafZoomViewer::handleScale(QPointF local, QPointF global, double factor)
{
    // A viewer that does not scale leaves the step to the views around it.
    if (!m_scaleEnabled)
        return false;
    // A step taken by the handler causes no zoom and no gesture signals, yet is reported as
    // handled.
    if (zoomStepConsumed(factor))
        return true;
    interaction(local, global, [&] { zoomBy(m_controller, local, m_viewport, factor, m_margin, m_minScale); });
    return true;
}

bool MushafZoomViewer::handleWheel(QPointF local, QPointF global, QPointF delta, Qt::KeyboardModifiers modifiers)
{
    // The exponential makes opposite scrolls cancel: a delta of −100 zooms by e^0.5 ≈ 1.65 and
    // +100 by about 0.61, and their product is 1.
    if (modifiers & (Qt::ControlModifier | Qt::MetaModifier)) {
        if (delta.y() == 0)
            return false;
        // Scrolling up (a negative delta) zooms in.
        return handleScale(local, global, std::exp(-delta.y() / 200.0));
    }
    // False leaves the wheel event unaccepted, so that a view around an unzoomed page can scroll.
    if (!zoomed() || !m_wheelPans)
        return false;
    // The delta is a scroll distance, so the content moves the opposite way.
    interaction(local, global, [&] { panBy(m_controller, -delta, m_viewport, m_margin); });
    return true;
}

void MushafZoomViewer::handlePanZoomStart()
{
    m_lastScale = 1;
}

void MushafZoomViewer::handlePanZoomUpdate(QPointF local, QPointF global, double scale)
{
    if (!positiveFinite(scale) || !positiveFinite(m_lastScale))
        return;
    const double f = scale / m_lastScale;
    m_lastScale = scale;
    if (std::abs(f - 1) < 0.0005)
        return;
    handleScale(local, global, f);
}

void MushafZoomViewer::handlePanZoomEnd()
{
    emit panZoomEnded();
}

// Pixel deltas are used at their own size; otherwise 120 angle units make one notch, so a delta of
// 60 scrolls half of kWheelNotchPixels.
QPointF MushafZoomViewer::scrollDeltaOf(const QWheelEvent& event)
{
    // Qt's deltas are positive for a wheel turned away from the user; ours move the content.
    if (!event.pixelDelta().isNull())
        return -QPointF(event.pixelDelta());
    return -QPointF(event.angleDelta()) / 120.0 * kWheelNotchPixels;
}

void MushafZoomViewer::wheelEvent(QWheelEvent* event)
{
    const QPointF delta = scrollDeltaOf(*event);
    event->setAccepted(handleWheel(event->position(), event->globalPosition(), delta, event->modifiers()));
}

bool MushafZoomViewer::event(QEvent* e)
{
    if (e->type() != QEvent::NativeGesture)
        return QQuickItem::event(e);
    auto* gesture = static_cast<QNativeGestureEvent*>(e);
    const QPointF local = mapFromScene(gesture->scenePosition());
    switch (gesture->gestureType()) {
    case Qt::BeginNativeGesture:
        m_inNativeZoom = true;
        // Both running scales restart at 1 together, because handlePanZoomUpdate divides the new
        // total by the last one.
        handlePanZoomStart();
        m_nativeScale = 1;
        gesture->accept();
        return true;
    case Qt::EndNativeGesture:
        m_inNativeZoom = false;
        handlePanZoomEnd();
        gesture->accept();
        return true;
    case Qt::ZoomNativeGesture: {
        if (!m_scaleEnabled)
            return QQuickItem::event(e);
        // Qt reports each step as a change of scale; a pinch outside a begun gesture is a
        // lone scale signal.
        const double f = 1 + gesture->value();
        // Inside a gesture the steps are multiplied up: two values of 0.1 give totals of 1.1 and
        // 1.21, from which the update gets a factor of 1.1 each time.
        if (m_inNativeZoom) {
            m_nativeScale *= f;
            handlePanZoomUpdate(local, gesture->globalPosition(), m_nativeScale);
        } else if (positiveFinite(f)) {
            handleScale(local, gesture->globalPosition(), f);
        }
        gesture->accept();
        return true;
    }
    default:
        return QQuickItem::event(e);
    }
}

// The mean of the pointers' positions, or the origin when there are none, which avoids dividing by
// zero.
QPointF MushafZoomViewer::focalLocal() const
{
    QPointF sum;
    for (const Pointer& p : m_pointers)
        sum += p.local;
    return m_pointers.isEmpty() ? sum : sum / double(m_pointers.size());
}

QPointF MushafZoomViewer::focalGlobal() const
{
    QPointF sum;
    for (const Pointer& p : m_pointers)
        sum += p.global;
    return m_pointers.isEmpty() ? sum : sum / double(m_pointers.size());
}

// The mean distance of the pointers from their centre. Two fingers 200 apart give 100, and 300
// apart give 150, a scale of 1.5; fewer than two have no spread.
double MushafZoomViewer::span() const
{
    if (m_pointers.size() < 2)
        return 0;
    const QPointF focal = focalLocal();
    double sum = 0;
    for (const Pointer& p : m_pointers)
        sum += std::hypot(p.local.x() - focal.x(), p.local.y() - focal.y());
    return sum / double(m_pointers.size());
}

void MushafZoomViewer::pointersChanged()
{
    // The move clock is not restarted here, so that endDrag can tell how long the pointer rested.
    if (m_pointers.isEmpty()) {
        endDrag();
        return;
    }
    // The centre jumps when a finger joins or leaves, so it is taken afresh: with one finger at x
    // = 100 and a second landing at 300 it goes from 100 to 200, which the next move would
    // otherwise pan by.
    m_lastFocal = focalLocal();
    m_startSpan = span();
    m_lastGestureScale = 1; // the scale counts again from the new pointers
    m_sinceMove.start();
    // Fingers that join or leave later continue the same gesture and keep its velocity.
    if (!m_gestureActive) {
        m_gestureActive = true;
        m_velocity = QPointF();
        m_scaleVelocity = 0;
        m_lastGestureScale = 1;
        emit gestureStarted(focalGlobal(), m_lastFocal);
    }
}

void MushafZoomViewer::pointersMoved()
{
    if (!m_gestureActive)
        return;
    const QPointF focal = focalLocal();
    // In horizontal mode the vertical part is dropped before it can reach either the pan or the
    // velocity.
    QPointF delta = focal - m_lastFocal;
    if (m_panDirection == PanDirection::Horizontal)
        delta.setY(0);
    // At least 1 ms, since two moves can fall in the same millisecond and the time is a divisor.
    const qint64 ms = std::max<qint64>(1, m_sinceMove.restart());
    // Averages the old velocity with the newest, in pixels per second, to smooth out jitter: 8
    // pixels in 16 ms is 500, which from rest gives 250 and after a second such move 375.
    m_velocity = m_velocity * 0.5 + delta / (double(ms) / 1000.0) * 0.5;
    m_lastFocal = focal;
    // There is no zoom check here; the clamp does that work, as at scale 1 with no margin it
    // allows only the offset 0.
    if (m_canPan && m_controller && !delta.isNull()) {
        const double s = mushafMaxAxisScale(m_controller->value());
        if (positiveFinite(s)) {
            const QPointF t = mushafTranslation(m_controller->value()) + delta;
            m_controller->setValue(clampedMatrix(m_viewport, t.x(), t.y(), s, m_margin));
        }
    }
    const double now = span();
    // Stays 1 for a single pointer, or when the pointers began on one spot and no ratio exists.
    const double scale = m_startSpan > 0 && now > 0 ? now / m_startSpan : 1.0;
    // Two fingers zoom about their centre, by the change of their spread since the last move.
    if (m_scaleEnabled && m_controller && m_pointers.size() >= 2 && positiveFinite(m_lastGestureScale)) {
        const double factor = scale / m_lastGestureScale;
        if (std::abs(factor - 1) > 0.0005)
            zoomBy(m_controller, focal, m_viewport, factor, m_margin, m_minScale);
    }
    // Must run before the last scale is overwritten, since it measures the change from it.
    m_scaleVelocity = m_scaleVelocity * 0.5 + (scale - m_lastGestureScale) / (double(ms) / 1000.0) * 0.5;
    m_lastGestureScale = scale;
    emit gestureUpdated(focalGlobal(), focal, scale, 0.0, int(m_pointers.size()));
}

// Ends the gesture whichever way the pointers went: lifted, cancelled or ungrabbed. A second call
// finds no active gesture and emits nothing.
void MushafZoomViewer::endDrag()
{
    m_pointers.clear();
    if (!m_gestureActive)
        return;
    m_gestureActive = false;
    // A pointer that rested before lifting has no speed left.
    const bool rested = m_sinceMove.isValid() && m_sinceMove.elapsed() > 100;
    emit gestureEnded(rested ? QPointF() : m_velocity, rested ? 0.0 : m_scaleVelocity);
}

void MushafZoomViewer::mousePressEvent(QMouseEvent* event)
{
    if (!m_canPan || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // The mouse enters the shared table under the key −1, so a drag runs through the same code as
    // a one-finger touch.
    m_pointers.insert(-1, {event->position(), event->globalPosition()});
    pointersChanged();
    event->accept();
}

void MushafZoomViewer::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pointers.contains(-1))
        return;
    m_pointers[-1] = {event->position(), event->globalPosition()};
    pointersMoved();
}

void MushafZoomViewer::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_pointers.remove(-1))
        pointersChanged();
    event->accept();
}

// Losing the grab ends the drag as a release does. If the release has already removed the pointer,
// nothing is emitted again.
void MushafZoomViewer::mouseUngrabEvent()
{
    if (m_pointers.remove(-1))
        pointersChanged();
}

void MushafZoomViewer::touchEvent(QTouchEvent* event)
{
    bool added = false, removed = false, moved = false;
    for (const QEventPoint& point : event->points()) {
        switch (point.state()) {
        case QEventPoint::Pressed:
            m_pointers.insert(point.id(), {point.position(), point.globalPosition()});
            added = true;
            break;
        case QEventPoint::Released:
            // The removal stands on the left of || so that it still runs after an earlier point
            // has set the flag.
            removed = m_pointers.remove(point.id()) > 0 || removed;
            break;
        case QEventPoint::Updated:
            // Movement of a point whose press was not recorded is ignored.
            if (m_pointers.contains(point.id())) {
                m_pointers[point.id()] = {point.position(), point.globalPosition()};
                moved = true;
            }
            break;
        default:
            break;
        }
    }
    // A cancel ends the whole gesture at once, whatever states its points report.
    if (event->type() == QEvent::TouchCancel) {
        endDrag();
    } else {
        if (moved)
            pointersMoved();
        if (added || removed)
            pointersChanged();
    }
    event->accept();
}

void MushafZoomViewer::touchUngrabEvent()
{
    endDrag();
}

} // namespace sq
