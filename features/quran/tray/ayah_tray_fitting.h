#pragma once

// How tall the tray's card area is and how it follows the finger: the grabber's drag, its end
// (a detent step, a dismissal or a release spring) and tap, the card body's overscroll
// handed to the drag, and the fitting that makes a compact tray as tall as the card on
// screen needs, by asking the host for a taller dock or by sizing itself. One fit runs at a
// time, after the frame; every deferred step holds a guarded pointer to the tray and does
// nothing once it has gone or was closed.

#include "features/quran/tray/ayah_tray_frame_layout.h"
#include "features/quran/tray/ayah_tray_host.h"
#include "features/quran/tray/ayah_tray_motion.h"
#include "features/quran/tray/ayah_tray_view_rules.h"

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <functional>
#include <optional>

namespace sq {

class AyahTrayState;
class Clock;
class FrameScheduler;

class AyahTrayFitting : public QObject
{
    Q_OBJECT

public:
    // `clock` times the release spring; `scheduler` runs fits after the frame.
    AyahTrayFitting(AyahTrayState& state, AyahTrayHost& host, Clock& clock, FrameScheduler& scheduler,
                    QObject* parent = nullptr);
    ~AyahTrayFitting() override;

    // What the frame reads of the fitting.
    AyahTrayFrameFit frameFit() const;
    // What the last build laid out (its heights, limits and the card's side).
    void takeLayout(const AyahTrayFrame& frame, bool compact, int detent);

    // The grabber.
    void onGrabberDrag(double dy);
    void onGrabberEnd(double velocity);
    void onGrabberTap();
    bool dragging() const { return m_dragging; }
    double dragOffset() const { return m_dragOffset; }

    // The card body: a pointer down, its moves, and its overscroll past the content's top
    // (`amount` > 0 pulled down) hand the drag over; the pointer's release ends it.
    void bodyPointerDown(double y, double timeMs);
    void bodyPointerMove(double y, double timeMs);
    void bodyPulled(double amount);
    void endBodyHandoff();

    // A pending release becomes the motion curve of the next layout, with the new height.
    bool releasePending() const { return m_releaseVelocity.has_value(); }
    void takeRelease(double newHeight);
    // The curve for this layout: the release spring while it runs (450 ms), else resting.
    AyahTraySpringCurve motionNow();

    // Fitting.
    void scheduleFit();
    bool fitScheduled() const { return m_fitScheduled; }
    void fitReadingCard();
    // The height a tool card needs to show five body lines.
    static double toolCardFloor();
    bool selfCanGrow() const;
    bool canGrowForReading() const;

    // Measurements the view hands in after each frame.
    void setMeasuredBoxHeight(std::optional<double> height) { m_boxHeight = height; }
    void setCarouselScrolling(bool scrolling) { m_carouselScrolling = scrolling; }
    // The eight-tools card's content height and its list's viewport (none when not laid out).
    void setEightMeasure(std::optional<double> contentHeight, std::optional<double> viewport);
    // The outermost vertical scroll view of a page reported its metrics.
    void recordScrollMetrics(int page, int depth, double viewport);
    void clearScrollDepths() { m_scrollDepths.clear(); }
    bool hasScrollDepth(int page) const { return m_scrollDepths.contains(page); }

    // A new ayah in the same tray.
    void resetForNewAyah();

    // The compact tafsir card: which carousel page shows it, the height offered to it, and
    // whether it draws tight (smaller insets) because fewer than five lines of its passage
    // fit and the tray cannot grow. Tight holds until the offer moves by a pixel or the tray
    // gets another ayah.
    void setTafsirPageTest(std::function<bool(int page)> showsTafsir) { m_showsTafsir = std::move(showsTafsir); }
    void setTafsirOffered(std::optional<double> height);
    bool tafsirTight() const;

    std::optional<double> fitHeight() const { return m_fitHeight; }
    bool fitGrown() const { return m_fitGrown; }
    std::optional<double> askedHeight() const { return m_askedHeight; }
    bool grewForReading() const { return m_grewForReading; }
    std::optional<int> handSizedPage() const { return m_handSizedPage; }
    bool cardAbove() const { return m_cardAbove; }

signals:
    // The tray lays itself out again.
    void rebuildRequested();
    void tafsirTightChanged();

private:
    struct ScrollDepth
    {
        int depth = 0;
        double viewport = 0;
    };

    bool trayLive() const;
    int currentPage() const;
    void fitEightCard(double largest);
    void fitSelfSized(bool toolPage);
    void fitSpreadEight();
    void ask(std::optional<double> height);
    void fitTafsirTight(int page, bool canGrow);
    void noteTafsirTight();

    QPointer<AyahTrayState> m_state;
    AyahTrayHost& m_host;
    Clock& m_clock;
    FrameScheduler& m_scheduler;

    // The last layout.
    bool m_compact = true;
    int m_detent = 0;
    double m_cardHeight = 0;
    double m_cardHeightNow = 0;
    double m_baseHeight = 0;
    double m_firstTop = 0;
    double m_footLift = 0;
    std::optional<double> m_tallestHeight;
    bool m_selfSizing = false;
    bool m_spreadFit = false;
    std::optional<double> m_fitMaxHeight;
    std::optional<QSizeF> m_fitSize;
    bool m_docked = false;

    bool m_dragging = false;
    double m_dragOffset = 0;
    bool m_cardAbove = false;
    std::optional<double> m_releaseVelocity;
    std::optional<double> m_releaseHeight;
    AyahTraySpringCurve m_motionCurve = kAyahTrayRestingCurve;
    std::optional<qint64> m_motionStartedMs;
    bool m_bodyHandoff = false;
    bool m_bodyTracking = false;
    AyahTrayVelocityTracker m_bodyTracker;

    bool m_fitScheduled = false;
    std::optional<double> m_fitHeight;
    bool m_fitGrown = false;
    std::optional<double> m_spreadEightHeight;
    std::optional<double> m_askedHeight;
    bool m_grewForReading = false;
    bool m_eightFitted = false;
    std::optional<int> m_handSizedPage;
    std::optional<double> m_boxHeight;
    bool m_carouselScrolling = false;
    std::optional<double> m_eightContent;
    std::optional<double> m_eightViewport;
    QHash<int, ScrollDepth> m_scrollDepths;

    std::function<bool(int)> m_showsTafsir;
    std::optional<double> m_tafsirOffered;
    std::optional<double> m_tafsirTightHeight;
    bool m_tafsirTight = false;
};

} // namespace sq
