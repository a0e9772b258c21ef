#pragma once

// Who owns a gesture on a page leaf, and what its end does. A pinch on an unzoomed leaf may
// be handed to the full-page frame (tested first: at least two pointers, the scale out of
// 1 ± 0.01 and the frame wanting it; leaving 0.98..1.02 otherwise disarms it) or to the
// screen's overview (pinching in, or with the overview shown; zooming in past 1.02 disarms
// it). While either holds the gesture the leaf's own zoom stays at identity. A gesture the
// leaf keeps ends with the raster settle and then, zoomed above 1.02, the edge turn (a single
// page whose pan ran out of page while the finger went on) or else the glide back to fit.
// Every change of the zoom tells the screen whether the leaf is zoomed (above 1.01) and
// restarts the settle. The double tap takes the frame back to the text body first, then
// returns a zoomed page to fit or runs the screen's auto-scroll toggle.

#include "core/async/clock.h"
#include "features/quran/page_view/mushaf_settled_view.h"
#include "features/quran/reader/mushaf_double_tap_action.h"

#include <QtCore/QMetaObject>
#include <QtCore/QObject>
#include <QtCore/QPointF>
#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace sq {

class MushafTransformationController;
class MushafZoomGlide;
class SdqFullPageController;
class ZoomRasterSettle;

class LeafZoomGestures : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a leaf's own")
    // What the leaf's raster view publishes to its page art.
    Q_PROPERTY(sq::MushafSettledView settledView READ settledView NOTIFY settledViewChanged)
    Q_PROPERTY(bool interacting READ interacting NOTIFY interactingChanged)

public:
    static constexpr double kZoomedAbove = 1.01;
    // A gesture ending at or under this returns to fit.
    static constexpr double kFitUpTo = 1.02;

    struct Ports
    {
        // The leaf's own zoom, and the spread's when the leaf is half of one (else null).
        std::function<MushafTransformationController*()> zoom;
        std::function<MushafTransformationController*()> spreadZoom;
        // The leaf's glide back to fit.
        std::function<MushafZoomGlide*()> glide;
        // The leaf is still on screen.
        std::function<bool()> shown;
        // The screen's overview: offers its pinch (not in the continuous list), shown, and
        // the pinch itself (the start answers whether the overview took it).
        std::function<bool()> overviewPinchOffered;
        std::function<bool()> overviewShown;
        std::function<bool()> overviewPinchStart;
        std::function<void(double scale)> overviewPinchUpdate;
        std::function<void(double scaleVelocity)> overviewPinchEnd;
        // The full-page frame: the leaf has one (a geometry for its page and the setting),
        // the frame's pinches apply here (framed, no spread, no overview, a frame for the
        // page), and the controller.
        std::function<bool()> framed;
        std::function<bool()> fullGestures;
        std::function<SdqFullPageController*()> frame;
        // The screen's news of this leaf's zoom (it locks paging while zoomed).
        std::function<void(bool zoomed)> zoomedChanged;
        // The edge turn, offered only to a pager's single page (not in a spread or the
        // continuous list); the finger's x travel gives the direction.
        std::function<bool()> edgeSwipeOffered;
        std::function<void(double fingerTravelX)> zoomedEdgeSwipe;
        // The screen's auto-scroll double-tap handler, when it offers one.
        std::function<bool()> autoScrollDoubleTapOffered;
        std::function<void()> autoScrollDoubleTap;
    };

    LeafZoomGestures(Ports ports, Clock& clock, QObject* parent = nullptr);
    ~LeafZoomGestures() override;

    // Follows this zoom (the leaf's own) from now on.
    void setZoom(MushafTransformationController* zoom);

    MushafSettledView settledView() const;
    bool interacting() const { return m_interacting; }
    bool overviewPinching() const { return m_overviewPinching; }
    bool fullPinching() const { return m_fullPinching; }
    bool overviewPinchArmed() const { return m_overviewArmed; }
    bool fullPinchArmed() const { return m_fullArmed; }

    // The zoom viewer's gestures: the focal point in screen coordinates, the scale since the
    // start and the pointers down; at the end the scale's velocity.
    Q_INVOKABLE void interactionStart(QPointF focal);
    Q_INVOKABLE void interactionUpdate(QPointF focal, double scale, int pointers);
    Q_INVOKABLE void interactionEnd(double scaleVelocity);
    // Two fingers went down (or lifted): a pinch stops the glide.
    Q_INVOKABLE void touchesChanged(bool pinching);
    // The action chosen; a frame taken back to the text body chooses none (and says so in
    // `frameBack`).
    MushafDoubleTapAction handleDoubleTap(bool* frameBack = nullptr);
    // The double tap did something (else the second tap is an ordinary tap).
    Q_INVOKABLE bool doubleTap();
    // The zoom in effect (the spread's in a spread) glides to identity, then the screen hears
    // that the leaf is not zoomed.
    Q_INVOKABLE void glideToFit();
    // The zoom in effect is above 1.01 (a drag pans it).
    bool canPanZoomedPage() const;
    // The settle's timer work, for tests that step it by hand.
    ZoomRasterSettle* rasterSettle() const { return m_settle; }

signals:
    void settledViewChanged();
    void interactingChanged();
    // The leaf rebuilds: two fingers went down or lifted.
    void pinchingChanged(bool pinching);

private:
    MushafTransformationController* ownZoom() const;
    MushafTransformationController* zoomCtrl() const;
    double zoomScale() const;
    void onTransformChanged();
    void holdAtIdentity();
    void maybeHandOffAtEdge();
    void setInteracting(bool on);

    Ports m_ports;
    ZoomRasterSettle* m_settle = nullptr;
    QPointer<MushafTransformationController> m_zoom;
    QMetaObject::Connection m_zoomSub;
    bool m_interacting = false;
    bool m_overviewArmed = false;
    bool m_overviewPinching = false;
    bool m_fullArmed = false;
    bool m_fullPinching = false;
    double m_gestureStartX = 0;
    double m_gestureX = 0;
    double m_gestureStartPanX = 0;
    double m_gestureStartScale = 1;
};

} // namespace sq
