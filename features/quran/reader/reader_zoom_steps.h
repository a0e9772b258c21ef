#pragma once

// The reader's zoom steps and the spread's zoom. A step (1.25 in, 0.8 out, from the desktop
// commands and the bottom bar's zoom control) closes the overview on the way in, brings the
// full-page frame in or out on an unzoomed page where there is one, opens the overview on
// the way out where it is offered, and otherwise glides the active zoom about its centre.
// The spread's one zoom is owned here (the hand-off reads it for the zoomed state): turning
// zoomed pauses the auto-scroll at once, and its raster settles 180 ms after the last change.
// A second finger drops the pull for search and stops the zoom glide.

#include "core/async/clock.h"
#include "features/quran/page_view/mushaf_settled_view.h"

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace sq {

class MushafTransformationController;
class MushafZoomGlide;
class SdqFullPageController;
class ZoomRasterSettle;

class ReaderZoomSteps : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the reader screen's own")
    // What the spread's raster views publish.
    Q_PROPERTY(sq::MushafSettledView spreadSettled READ spreadSettled NOTIFY spreadSettledChanged)

public:
    static constexpr double kZoomInStep = 1.25;
    static constexpr double kZoomOutStep = 0.8;
    static constexpr double kZoomedAbove = 1.01;

    struct Ports
    {
        std::function<bool()> mounted;
        std::function<bool()> spreadMode;
        // The screen's zoomed state (the hand-off keeps it, the spread's zoom included).
        std::function<bool()> zoomed;
        // The overview: shown, offered here (not in the continuous layout nor on a phone in
        // landscape), and shown or hidden.
        std::function<bool()> overviewOpen;
        std::function<bool()> overviewAvailable;
        std::function<void(bool open)> setOverview;
        // The full-page frame's controller, and whether it has a frame for a page in view.
        std::function<SdqFullPageController*()> frame;
        std::function<bool()> frameHere;
        // The zoom of the page or spread in view (null when it has none), and the glide.
        std::function<MushafTransformationController*()> activeZoom;
        std::function<MushafZoomGlide*()> glide;
        // The auto-scroll's pause, once the screen composes an auto-scroll (empty until then).
        std::function<void()> pauseAutoScroll;
        // The pull down for search in progress is dropped.
        std::function<void()> cancelSearchPull;
    };

    ReaderZoomSteps(Ports ports, Clock& clock, QObject* parent = nullptr);
    ~ReaderZoomSteps() override;

    MushafTransformationController* spreadZoom() const { return m_spreadZoom; }
    MushafSettledView spreadSettled() const;
    ZoomRasterSettle* spreadSettle() const { return m_settle; }

    void zoomStep(double factor);
    // The screen's touches: a second finger down (or the last one lifted).
    Q_INVOKABLE void touchesChanged(bool multiTouch);

signals:
    void spreadSettledChanged();

private:
    void onSpreadZoomChanged();

    Ports m_ports;
    MushafTransformationController* m_spreadZoom = nullptr;
    ZoomRasterSettle* m_settle = nullptr;
    bool m_spreadZoomed = false;
};

} // namespace sq
