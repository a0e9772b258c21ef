#pragma once

// The reader's overview: the paged reader zoomed out so that the leaf in view and its
// neighbours show as cards on a dimmed ground, to flip through and tap back into. It owns the
// progress t (0 reading, 1 zoomed out) and its animation on the screen's frame ticks, the
// rules of opening and closing it (commands, pinches, a resize), the shifts that keep the
// shrunk stage between the bars, the flip by one leaf, and what it publishes each tick for the
// backgrounds beside the page. The screen state composes one and hands it its ports; the
// views (MushafReaderScreen.qml, ReaderPager.qml, ReaderSpreadLeaf.qml) bind to its values.
// UI thread only.

#include "features/quran/reader/reader_overview_geometry.h"

#include <QtCore/QEasingCurve>
#include <QtCore/QObject>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>

namespace sq {

class MushafTickSource;
class ReaderPageController;

class ReaderOverviewState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the reader screen's overview")
    Q_PROPERTY(double t READ t NOTIFY progressChanged)
    // Open or opening: the state the overview is headed for.
    Q_PROPERTY(bool open READ open NOTIFY openChanged)
    // The views' values at t: the stage's scale and lift, each leaf's scale, the move of an
    // even single page toward its binding (odd pages move by its negative) and the dim ground
    // with its opacity already multiplied by t.
    Q_PROPERTY(double stageScale READ stageScale NOTIFY progressChanged)
    Q_PROPERTY(double stageLift READ stageLift NOTIFY progressChanged)
    Q_PROPERTY(double leafScale READ leafScale NOTIFY progressChanged)
    Q_PROPERTY(double leafShift READ leafShift NOTIFY progressChanged)
    Q_PROPERTY(QColor dim READ dim NOTIFY progressChanged)

public:
    // Every port may be empty: an empty flag counts as false, an empty action does nothing.
    struct Ports
    {
        // Null: Qt's animation ticks.
        MushafTickSource* ticks = nullptr;
        std::function<bool()> mounted;
        // Not in the continuous scroll, nor in a landscape window that is not a tablet's.
        std::function<bool()> available;
        // A page tray, the spread's or the window's tray is open; closing them all.
        std::function<bool()> traysOpen;
        std::function<void()> closeTrays;
        std::function<bool()> rangeActive;
        std::function<void()> clearRange;
        // Opening pauses the auto-scroll.
        std::function<void()> pauseAutoScroll;
        std::function<bool()> zoomed;
        std::function<void()> resetZoom;
        std::function<ReaderOverviewGeometry::ShiftInputs()> shiftInputs;
        // The return anchor's browsing flag (flips in the overview are not reading).
        std::function<void(bool)> setBrowsing;
        std::function<void()> cancelDwell;
        std::function<void()> startDwell;
        std::function<void()> showBars;
        std::function<void()> cancelAutoHide;
        std::function<void()> restartAutoHide;
        // The pager in force (the spread's in a spread) and its last index.
        std::function<ReaderPageController*()> pager;
        std::function<int()> lastIndex;
        // A flip came to rest on this pager index: the pager's page change.
        std::function<void(int index)> arrived;
        std::function<bool()> dark;
        std::function<QColor()> paper;
        // Every change of t: the ground (the dim over the paper) and t.
        std::function<void(const QColor& ground, double t)> publish;
    };

    explicit ReaderOverviewState(Ports ports, QObject* parent = nullptr);
    ~ReaderOverviewState() override;

    double t() const { return m_t; }
    bool open() const { return m_open; }
    bool available() const { return flag(m_ports.available); }
    double stageScale() const { return ReaderOverviewGeometry::stageScale(m_t); }
    double stageLift() const { return m_shift.lift * m_t; }
    double leafScale() const { return ReaderOverviewGeometry::leafScale(m_t); }
    double leafShift() const { return ReaderOverviewGeometry::leafShiftX(m_t, m_shift.side, false); }
    QColor dim() const;
    ReaderOverviewGeometry::Shift shift() const { return m_shift; }
    std::optional<double> pinchStartT() const { return m_pinchStartT; }
    bool animating() const { return m_animating; }
    // The running animation's target and length.
    double animationTarget() const { return m_to; }
    int animationMs() const { return m_durationMs; }

    // Opens (only where it is available) or closes it: opening closes the trays, clears the
    // range and the zoom, measures the shifts from rest, stops the reading dwell and holds the
    // bars shown; closing starts a new dwell and the bars' auto-hide.
    Q_INVOKABLE void setOverview(bool open);
    Q_INVOKABLE void toggle() { setOverview(!m_open); }
    // Animates t toward 1 or 0 (moveDurationMs, moveCurve).
    void move(bool open);
    // Closes at once, without animation (a resize, or the overview no longer available).
    void drop();
    void fixShift();
    // The pinch that drives the overview: its start (refused while reading unless the overview
    // is available and nothing is open, zoomed or selected), each scale relative to the start,
    // and the end's scale velocity.
    Q_INVOKABLE bool pinchStart();
    Q_INVOKABLE void pinchUpdate(double scale);
    Q_INVOKABLE void pinchEnd(double velocity);
    // Animates the pager one leaf from its rounded position (300 ms); the arrival is reported
    // as the pager's page change once the last flip has ended.
    void turn(int step);
    // How far beyond a pager of this width its neighbours show once the stage has shrunk: the
    // pager's viewport fraction puts one leaf of the full width in the middle of a stage
    // 1 / 0.74 as wide.
    Q_INVOKABLE static double neighbourReach(double width)
    {
        return std::ceil(width * (1 / ReaderOverviewGeometry::kViewportFraction - 1) / 2);
    }
    // Test screens: opens it held at t (0 closes it), without animation.
    Q_INVOKABLE void holdAt(double t);
    // Tear-down: the animation stops and nothing more is published.
    void dispose();

signals:
    void progressChanged();
    void openChanged();

private:
    static bool flag(const std::function<bool()>& f) { return f && f(); }
    static void run(const std::function<void()>& f)
    {
        if (f)
            f();
    }
    void setProgress(double t);
    void stopAnimation();
    void tick(qint64 elapsedMs);
    void setOpenFlag(bool open);

    Ports m_ports;
    std::unique_ptr<MushafTickSource> m_ownTicks;
    MushafTickSource* m_ticks = nullptr;
    double m_t = 0;
    bool m_open = false;
    bool m_disposed = false;
    std::optional<double> m_pinchStartT;
    ReaderOverviewGeometry::Shift m_shift;
    bool m_animating = false;
    double m_from = 0;
    double m_to = 0;
    int m_durationMs = 0;
    QEasingCurve m_curve;
    quint64 m_turnSerial = 0;
};

} // namespace sq
