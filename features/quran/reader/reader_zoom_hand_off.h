#pragma once

// Who a zoom gesture or command drives: the zoom of the page or spread in view, the overview,
// or the full-page frame amount. Keeps the screen's zoomed flag (it freezes swipes and the
// wheel) true while the page in view is zoomed in, returns a spread to rest when a new leaf
// comes into view (a single page keeps its zoom), resets everything on request, and turns the
// page when a zoomed page is swiped past its edge. One zoom controller serves every leaf of
// the spread (the zoom steps' own, ReaderZoomSteps); each single-page leaf registers its own,
// as a pager's leaf or a continuous column's slot: while the layout switches, both may show
// the same page for a while, and only the zoom of the layout in use counts.
// The zoom commands' steps are ReaderZoomSteps'.

#include "features/quran/page_view/mushaf_transformation_controller.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <functional>

namespace sq {

class MushafZoomGlide;
class SdqFullPageController;

class ReaderZoomHandOff : public QObject
{
    Q_OBJECT

public:
    static constexpr double kZoomedAbove = 1.01;
    static constexpr double kSnapBackTo = 1.02;

    struct Ports
    {
        std::function<bool()> mounted;
        std::function<bool()> spreadMode;
        std::function<bool()> continuous;
        std::function<int()> currentPage;
        std::function<MushafZoomGlide*()> glide;
        // The screen's zoomed flag moved (the screen rebuilds, pauses the auto-scroll).
        std::function<void(bool zoomed)> zoomedChanged;
        // The full-page frame (ReaderFullPage).
        std::function<SdqFullPageController*()> fullPage;
        std::function<bool()> fullPageHere;
        std::function<bool(double factor)> fullPageNudge;
        // The overview: open, available, opening or closing, and its pinch.
        std::function<bool()> overviewOpen;
        std::function<bool()> overviewAvailable;
        std::function<void(bool open)> setOverview;
        std::function<bool()> overviewPinchStart;
        std::function<void(double scale)> overviewPinchUpdate;
        std::function<void(double scaleVelocity)> overviewPinchEnd;
        std::function<void(int page)> jumpToPage;
        // The spread's one zoom (the zoom steps' own); null: the hand-off makes its own.
        MushafTransformationController* spreadZoom = nullptr;
    };

    explicit ReaderZoomHandOff(Ports ports, QObject* parent = nullptr);

    bool zoomed() const { return m_zoomed; }
    // The spread's one zoom.
    MushafTransformationController* spreadZoom() const { return m_spreadZoom; }
    // A single-page leaf's zoom under its page, from a continuous column's slot (column) or a
    // pager's leaf; a detach takes out that zoom only.
    void registerPageZoom(int page, MushafTransformationController* zoom, bool attach, bool column = false);
    // The zoom of the page's newest leaf in the layout in use (null when it has none).
    MushafTransformationController* pageZoom(int page) const;
    // The spread's zoom in a spread, else the current page's (null when it has none).
    MushafTransformationController* activeZoom() const;

    // A leaf's zoom moved: it counts for the page in view, and when the leaf names its zoom,
    // only when that is the page's zoom in the layout in use.
    void leafZoomChanged(int page, bool zoomed, const MushafTransformationController* zoom = nullptr);
    // A new leaf in view: a zoomed spread returns to rest at once; a single page's own zoom
    // decides (a page left zoomed is still zoomed when the reader comes back).
    void settleZoomForNewLeaf(int page);
    // The zoom of the page in view decides the flag again.
    void followZoomInView();

    // Ctrl+0, the bottom bar, "reader.zoom.reset", the back action: the overview closes (and
    // nothing else), else the frame returns to the body and the active zoom glides to rest.
    void zoomReset();
    // The active zoom glides to rest (the overview opening over a zoomed page).
    void resetPageZoom();

    // The spread viewer's gestures: from rest, spreading the fingers offers the pinch to the
    // frame, else zooms the spread; pinching in offers it to the frame, else shrinks into the
    // overview.
    void spreadInteractionStart();
    void spreadInteractionUpdate(double scale, int pointers);
    void spreadInteractionEnd(double scaleVelocity);
    // A zoomed single page swiped past its edge: the next (d > 0) or previous page.
    void handleZoomedEdgeSwipe(double direction);

signals:
    // A page's zoom was registered or left: the active zoom may be another object now.
    void pageZoomsChanged();

private:
    void setZoomed(bool on);
    void onSpreadZoomChanged();

    Ports m_ports;
    MushafTransformationController* m_spreadZoom = nullptr;
    struct PageZoom
    {
        QPointer<MushafTransformationController> zoom;
        bool column = false;
    };
    // Oldest first, per page.
    QHash<int, QList<PageZoom>> m_pageZooms;
    bool m_zoomed = false;
    bool m_overviewPinching = false;
    bool m_pinchFromRest = false;
    bool m_framePinching = false;
};

} // namespace sq
