#pragma once

#include "features/quran/page_view/mushaf_transformation_controller.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtGui/QMatrix4x4>
#include <QtQml/QJSValue>
#include <QtQml/QQmlListProperty>
#include <QtQuick/QQuickItem>

#include <functional>

namespace sq {

class MushafZoomGlide;

// Zooms and pans its content through a transformation controller: drags pan (when canPan),
// two fingers pinch, Control or Meta with the wheel and trackpad pinches zoom about the
// pointer (only while `scaleEnabled`), a plain wheel pans while zoomed. Every zoom goes
// through zoomedMatrix (`minimumScale`, 1 by default, to 5, about a focal point) and
// every pan through the clamp that lets at most `margin` pixels of empty space show beyond
// an edge of the content. The caller's gesture signals see each wheel or pinch step as a
// complete one-step gesture. The content fills the viewer; the matrix maps it into the
// viewer's own coordinates.
class MushafZoomViewer : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(sq::MushafTransformationController* controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(QQuickItem* contentItem READ contentItem CONSTANT)
    Q_PROPERTY(QQmlListProperty<QObject> contentData READ contentData)
    Q_PROPERTY(bool canPan READ canPan WRITE setCanPan NOTIFY canPanChanged)
    Q_PROPERTY(PanDirection panDirection READ panDirection WRITE setPanDirection NOTIFY panDirectionChanged)
    Q_PROPERTY(double margin READ margin WRITE setMargin NOTIFY marginChanged)
    Q_PROPERTY(bool wheelPans READ wheelPans WRITE setWheelPans NOTIFY wheelPansChanged)
    // Off: no pinch, Control + wheel or trackpad pinch zooms here (a continuous column's slot);
    // the gestures are still reported, and zoom commands still reach the controller.
    Q_PROPERTY(bool scaleEnabled READ scaleEnabled WRITE setScaleEnabled NOTIFY scaleEnabledChanged)
    // How far a gesture may shrink the content (below 1 it glides back when the caller says).
    Q_PROPERTY(double minimumScale READ minimumScale WRITE setMinimumScale NOTIFY minimumScaleChanged)
    // Optional function(factor) -> bool: the caller's chance to consume a zoom step itself.
    Q_PROPERTY(QJSValue zoomStep READ zoomStep WRITE setZoomStep NOTIFY zoomStepChanged)
    Q_CLASSINFO("DefaultProperty", "contentData")

public:
    enum class PanDirection { Free, Horizontal };
    Q_ENUM(PanDirection)

    static constexpr double kMinZoom = 1.0;
    static constexpr double kMaxZoom = 5.0;
    static constexpr double kDefaultMargin = 72.0;
    // Above this the controller counts as zoomed (wheel panning).
    static constexpr double kZoomedAbove = 1.01;

    explicit MushafZoomViewer(QQuickItem* parent = nullptr);
    ~MushafZoomViewer() override;

    // The matrix zoomed by `factor` about `focal` (viewer coordinates), the scale kept within
    // minScale..5: within 0.001 of 1 it is the identity; else the pan is clamped.
    static QMatrix4x4 zoomedMatrix(const QMatrix4x4& matrix, QPointF focal, QSizeF viewport,
                                   double factor, double margin = kDefaultMargin, double minScale = kMinZoom);
    // Translate by (x, y) clamped to the viewport with the margin, then scale by s.
    static QMatrix4x4 clampedMatrix(QSizeF viewport, double x, double y, double s, double margin);
    static void zoomBy(MushafTransformationController* controller, QPointF focal, QSizeF viewport,
                       double factor, double margin, double minScale = kMinZoom);
    // Pans a zoomed controller; a controller at rest is left alone.
    static void panBy(MushafTransformationController* controller, QPointF delta, QSizeF viewport, double margin);
    // Glides a zoom step about the centre of the controller's viewport; steps asked for
    // during a glide build on its target.
    static void zoomAtCentre(MushafTransformationController* controller, MushafZoomGlide* glide, double factor);
    Q_INVOKABLE void zoomByAt(QPointF focal, double factor) { zoomBy(m_controller, focal, m_viewport, factor, m_margin); }
    Q_INVOKABLE void zoomAtCentreWith(sq::MushafZoomGlide* glide, double factor)
    {
        zoomAtCentre(m_controller, glide, factor);
    }

    MushafTransformationController* controller() const { return m_controller; }
    void setController(MushafTransformationController* controller);
    QQuickItem* contentItem() const { return m_content; }
    QQmlListProperty<QObject> contentData();
    bool canPan() const { return m_canPan; }
    void setCanPan(bool on);
    PanDirection panDirection() const { return m_panDirection; }
    void setPanDirection(PanDirection direction);
    double margin() const { return m_margin; }
    void setMargin(double margin);
    bool wheelPans() const { return m_wheelPans; }
    void setWheelPans(bool on);
    bool scaleEnabled() const { return m_scaleEnabled; }
    void setScaleEnabled(bool on);
    double minimumScale() const { return m_minScale; }
    void setMinimumScale(double scale);
    QJSValue zoomStep() const { return m_zoomStepJs; }
    void setZoomStep(const QJSValue& fn);
    // The C++ form of zoomStep; it takes precedence over a QML function.
    void setZoomStepHandler(std::function<bool(double factor)> handler) { m_zoomStep = std::move(handler); }

    QSizeF viewport() const { return m_viewport; }

    // The input rules, apart from Qt's events. Scroll deltas are in logical pixels, positive
    // when the content should move up or left (a wheel turned toward the user). Each answers
    // whether the viewer claims the event; an unclaimed one is left to the views around it.
    bool handleWheel(QPointF local, QPointF global, QPointF scrollDelta, Qt::KeyboardModifiers modifiers);
    bool handleScale(QPointF local, QPointF global, double factor);
    void handlePanZoomStart();
    // `scale` is the gesture's scale since it started.
    void handlePanZoomUpdate(QPointF local, QPointF global, double scale);
    void handlePanZoomEnd();

    // One wheel notch in logical pixels, as a scroll delta.
    static constexpr double kWheelNotchPixels = 100;
    // A wheel event's scroll delta in the sense of handleWheel.
    static QPointF scrollDeltaOf(const QWheelEvent& event);

signals:
    void controllerChanged();
    void canPanChanged();
    void panDirectionChanged();
    void marginChanged();
    void wheelPansChanged();
    void scaleEnabledChanged();
    void minimumScaleChanged();
    void zoomStepChanged();
    void gestureStarted(QPointF focalPoint, QPointF localFocalPoint);
    void gestureUpdated(QPointF focalPoint, QPointF localFocalPoint, double scale, double rotation, int pointerCount);
    // The focal point's velocity (pixels a second) and the scale's (per second) at release.
    void gestureEnded(QPointF velocity, double scaleVelocity);
    void panZoomEnded();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;
    void touchEvent(QTouchEvent* event) override;
    void touchUngrabEvent() override;
    bool event(QEvent* event) override;

private:
    class MatrixTransform;
    struct Pointer
    {
        QPointF local;
        QPointF global;
    };

    bool zoomStepConsumed(double factor);
    void interaction(QPointF local, QPointF global, const std::function<void()>& action);
    bool zoomed() const;
    void applyMatrix();
    void pointersChanged();
    void pointersMoved();
    void endDrag();
    QPointF focalLocal() const;
    QPointF focalGlobal() const;
    double span() const;

    QPointer<MushafTransformationController> m_controller;
    QQuickItem* m_content = nullptr;
    MatrixTransform* m_transform = nullptr;
    bool m_canPan = false;
    PanDirection m_panDirection = PanDirection::Free;
    double m_margin = kDefaultMargin;
    bool m_wheelPans = true;
    bool m_scaleEnabled = true;
    double m_minScale = kMinZoom;
    QJSValue m_zoomStepJs;
    std::function<bool(double)> m_zoomStep;
    QSizeF m_viewport;
    double m_lastScale = 1;
    bool m_inNativeZoom = false;
    double m_nativeScale = 1;

    // The drag or touch gesture under way.
    QHash<int, Pointer> m_pointers;
    bool m_gestureActive = false;
    QPointF m_lastFocal;
    double m_startSpan = 0;
    QPointF m_velocity;
    double m_lastGestureScale = 1;
    double m_scaleVelocity = 0;
    QElapsedTimer m_sinceMove;
};

} // namespace sq
