#pragma once

#include "core/async/clock.h"
#include "core/kit/toast_queue.h"
#include "features/quran_shell/desktop_commands/desktop_reader_commands.h"

#include <QtCore/QObject>
#include <QtCore/QSizeF>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace sq {

class MushafTickSource;
class ReaderPageController;

// The reader's auto-scroll: the continuous column (or, at a large reflow zoom, the reflow
// view) moves up at the speed of the chosen level, one step a frame, timed by the screen's
// clock. It owns the level and its storage, the start (from a pager it first asks for the
// continuous scroll and starts once that layout stands), the pause and its end of the book,
// the double tap's glyph flash and the status the desktop controls show.
//
// The screen composes it and fills the ports; every pause source of the reader calls
// pause(). UI thread only.
class ReaderAutoScroll : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the reader screen")
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)
    Q_PROPERTY(int level READ level NOTIFY levelChanged)
    // The double tap's glyph: flashing, and whether it shows the running state.
    Q_PROPERTY(bool glyphVisible READ glyphVisible NOTIFY glyphChanged)
    Q_PROPERTY(bool glyphShowsRunning READ glyphShowsRunning NOTIFY glyphChanged)
    Q_PROPERTY(bool controlsAvailable READ controlsAvailable NOTIFY availabilityChanged)

public:
    // The glyph's flash, the longest frame step and the rest within which the end counts.
    static constexpr qint64 kGlyphMs = 420;
    static constexpr double kMaxStepSeconds = 0.12;
    static constexpr double kEndSlack = 0.5;
    static constexpr double kReflowFrom = 1.1;
    static constexpr int kEndIcon = 0xF02D;
    static inline const QString kEndText = QStringLiteral("نهاية المصحف");

    struct Ports
    {
        // The screen is shown and started; the continuous scroll is in effect; the page (or
        // the spread) is zoomed beyond 1.01; a page tray is open.
        std::function<bool()> mounted;
        std::function<bool()> continuous;
        std::function<bool()> zoomed;
        std::function<bool()> trayOpen;
        // Turns the "reader_single_page" setting on; false when there are no settings.
        std::function<bool()> requestContinuous;
        // The continuous column's controller (null when there is none).
        std::function<ReaderPageController*()> scroll;
        // The column has moved to an offset: the page tracking runs.
        std::function<void(double offset)> tracked;
        // The reflow zoom, and the reflow view's advance by pixels: whether more can follow;
        // none without a reflow view.
        std::function<double()> reflowZoom;
        std::function<std::optional<bool>(double pixels)> reflowAdvance;
        std::function<void(const ToastRequest&)> toast;
        // The window, and whether the status is published (desktops).
        std::function<QSizeF()> window;
        std::function<bool()> isDesktop;
        // After the current frame.
        std::function<void(std::function<void()>)> afterFrame;
        // The frame ticks; empty: Qt's animation ticks.
        std::function<std::unique_ptr<MushafTickSource>()> ticks;
    };

    ReaderAutoScroll(Clock& clock, Ports ports, QObject* parent = nullptr);
    ~ReaderAutoScroll() override;

    bool running() const { return m_running; }
    int level() const { return m_level; }
    bool glyphVisible() const { return m_glyphVisible; }
    bool glyphShowsRunning() const { return m_glyphShowsRunning; }
    // In the continuous scroll always; otherwise in a window wider than tall that is not a
    // tablet's.
    bool controlsAvailable() const;
    // Whether a start waits for the continuous layout to stand.
    bool startPending() const { return m_afterSwitch; }
    ReaderAutoScrollStatusValue* status() const { return m_status; }

    // Reads the stored level (the older speed mapped, not written back).
    void loadLevel();
    // The level by a step (the stepper, the desktop commands); stored only when it changed.
    Q_INVOKABLE void changeLevel(int delta);
    // Running: pause. In a pager: ask for the continuous scroll and start once it stands.
    // In the continuous scroll, unzoomed and without a tray: start.
    Q_INVOKABLE void toggle();
    // Stops; with endReached the toast of the end of the book shows.
    Q_INVOKABLE void pause(bool endReached = false);
    // A double tap (or double click) on the page: toggles and flashes the glyph of the new
    // state; nothing while a tray is open or the page is zoomed.
    Q_INVOKABLE void handleDoubleTap();
    // The layout switch has landed: a pending start runs in the continuous scroll; leaving
    // it pauses.
    void layoutApplied(bool continuous);
    // The window or the layout changed: availability may have.
    void refreshAvailability();
    // One frame at elapsed time since the start (what the ticks call).
    void tick();
    // Moves by dt seconds of the current level.
    void advance(double seconds);
    // Stops everything at tear-down.
    void dispose();

signals:
    void runningChanged();
    void levelChanged();
    void glyphChanged();
    void availabilityChanged();

private:
    void start();
    void setRunning(bool on);
    void flashGlyph(bool running);
    void publishStatus();
    bool flag(const std::function<bool()>& f) const { return f && f(); }

    Clock& m_clock;
    Ports m_ports;
    std::unique_ptr<MushafTickSource> m_ticks;
    bool m_running = false;
    int m_level = 8;
    bool m_afterSwitch = false;
    std::optional<qint64> m_lastTick;
    bool m_glyphVisible = false;
    bool m_glyphShowsRunning = false;
    TimerHandle m_glyphTimer;
    bool m_available = false;
    bool m_statusQueued = false;
    bool m_disposed = false;
    ReaderAutoScrollStatusValue* m_status = nullptr;
};

} // namespace sq
