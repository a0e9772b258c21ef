/*
 * Moves the reader's column or reflow view along on frame ticks: start() arms the tick source,
 * tick() measures the time since the tick before, and advance() turns it into pixels at the
 * current level's speed. Starting from a pager takes two steps, with toggle() asking for the
 * continuous layout and layoutApplied() starting once it stands. Running state and level go out
 * through signals and, on desktops, through a status object that is updated after the frame. The
 * surroundings are reached through ports, where an empty flag counts as false, and dispose() stops
 * the ticks and blocks later starts.
 */
#include "features/quran/reader/reader_auto_scroll.h"

#include "core/async/when_finished.h"
#include "core/platform/haptics.h"
#include "core/prefs/preferences.h"
#include "core/theme/app_breakpoints.h"
#include "features/quran/chrome/reader_auto_scroll.h"
#include "features/quran/reader/reader_page_controller.h"
#include "features/quran/view/widgets/mushaf/mushaf_tick_source.h"

#include <algorithm>
#include <cmath>

namespace sq {

namespace {

// The store of a finished Preferences::ready(), or null when it failed.
PreferenceStore* readyStore(const QFuture<PreferenceStore*>& ready)
{
    try {
        // A finished future may hold no result, and result() can rethrow a stored exception, which
        // the catch turns into null.
        return ready.isCanceled() || ready.resultCount() == 0 ? nullptr : ready.result();
    } catch (...) {
        return nullptr;
    }
}

} // namespace

ReaderAutoScroll::ReaderAutoScroll(Clock& clock, Ports ports, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_ports(std::move(ports))
    , m_status(new ReaderAutoScrollStatusValue(this))
{
    // The ports parameter has been moved from by now, so the member is read.
    m_ticks = m_ports.ticks ? m_ports.ticks() : mushafAnimationTicks();
}

ReaderAutoScroll::~ReaderAutoScroll()
{
    if (m_ticks)
        m_ticks->stop();
}

bool ReaderAutoScroll::controlsAvailable() const
{
    if (flag(m_ports.continuous))
        return true;
    const QSizeF window = m_ports.window ? m_ports.window() : QSizeF();
    return !window.isEmpty() && AppBreakpoints::isCompactLandscape(window);
}

void ReaderAutoScroll::refreshAvailability()
{
    // m_available only remembers the last announced value; the getter computes afresh, so bindings
    // notice a window or layout change only through this call.
    const bool available = controlsAvailable();
    if (available == m_available)
        return;
    m_available = available;
    emit availabilityChanged();
}

void ReaderAutoScroll::loadLevel()
{
    whenFinished(this, Preferences::ready(), [](ReaderAutoScroll& self, QFuture<PreferenceStore*> ready) {
        PreferenceStore* store = readyStore(ready);
        // The store can arrive after tear-down or while the screen isn't mounted; the load is then
        // dropped.
        if (!store || self.m_disposed || !self.flag(self.m_ports.mounted))
            return;
        // With neither key stored the current level stands.
        const bool stored = store->getInt(QString::fromLatin1(kReaderAutoScrollLevelKey))
                         || store->getInt(QString::fromLatin1(kReaderAutoScrollSpeedKey));
        if (!stored)
            return;
        const int level = readerAutoScrollStoredLevel(*store);
        if (level == self.m_level)
            return;
        self.m_level = level;
        emit self.levelChanged();
        self.publishStatus();
    });
}

void ReaderAutoScroll::changeLevel(int delta)
{
    // Clamping comes first, so a step past either end leaves the level equal and neither signals
    // nor stores.
    const int level = readerAutoScrollClampLevel(m_level + delta);
    if (level == m_level)
        return;
    m_level = level;
    emit levelChanged();
    publishStatus();
    // The level is the user's choice: it is kept for the next start.
    whenFinished(this, Preferences::ready(), [level](ReaderAutoScroll&, QFuture<PreferenceStore*> ready) {
        if (PreferenceStore* store = readyStore(ready))
            store->setInt(QString::fromLatin1(kReaderAutoScrollLevelKey), level);
    });
}

void ReaderAutoScroll::toggle()
{
    if (m_disposed || !flag(m_ports.mounted))
        return;
    // Pausing comes before the layout, zoom and tray checks, so none of them can keep a running
    // scroll from stopping.
    if (m_running) {
        pause();
        return;
    }
    if (!flag(m_ports.continuous)) {
        // The column starts once the continuous layout stands (layoutApplied).
        if (m_ports.requestContinuous && m_ports.requestContinuous())
            m_afterSwitch = true;
        return;
    }
    if (flag(m_ports.zoomed) || flag(m_ports.trayOpen))
        return;
    start();
}

void ReaderAutoScroll::start()
{
    // Without a previous tick the first one only records its time, so the rest before a start
    // never counts as travel.
    m_lastTick.reset();
    setRunning(true);
    m_ticks->start([this](qint64) { tick(); });
}

void ReaderAutoScroll::pause(bool endReached)
{
    // An end reached while stopped still passes, so that its toast can show.
    if (!m_running && !endReached)
        return;
    m_ticks->stop();
    m_lastTick.reset();
    setRunning(false);
    if (endReached && !m_disposed && flag(m_ports.mounted) && m_ports.toast) {
        ToastRequest toast;
        toast.message = kEndText;
        toast.icon = kEndIcon;
        m_ports.toast(toast);
    }
}

void ReaderAutoScroll::setRunning(bool on)
{
    if (on == m_running)
        return;
    m_running = on;
    emit runningChanged();
    publishStatus();
}

void ReaderAutoScroll::layoutApplied(bool continuous)
{
    refreshAvailability();
    if (!continuous) {
        m_afterSwitch = false;
        pause();
        return;
    }
    if (!m_afterSwitch)
        return;
    m_afterSwitch = false;
    // Zoom and tray are tested here because toggle() returned before reaching its own checks when
    // it asked for the layout.
    if (!m_running && flag(m_ports.mounted) && !flag(m_ports.zoomed) && !flag(m_ports.trayOpen))
        start();
}

void ReaderAutoScroll::handleDoubleTap()
{
    if (m_disposed || flag(m_ports.trayOpen) || flag(m_ports.zoomed))
        return;
    // The glyph shows the state asked for: from a pager m_running can still be false after
    // toggle(), while the start waits for the layout.
    const bool next = !m_running;
    toggle();
    flashGlyph(next);
}

void ReaderAutoScroll::flashGlyph(bool running)
{
    Haptics::selectionClick();
    // A flash still showing would otherwise be cut short by the older timer.
    m_glyphTimer.cancel();
    m_glyphShowsRunning = running;
    m_glyphVisible = true;
    emit glyphChanged();
    m_glyphTimer = m_clock.singleShot(kGlyphMs, this, [this] {
        if (m_disposed || !flag(m_ports.mounted))
            return;
        m_glyphVisible = false;
        emit glyphChanged();
    });
}

void ReaderAutoScroll::tick()
{
    if (!m_running || !flag(m_ports.continuous) || flag(m_ports.zoomed))
        return;
    const qint64 now = m_clock.nowMs();
    const std::optional<qint64> previous = m_lastTick;
    // Stored even when the step is dropped below, so a gap of 500 ms costs one step: a next tick
    // 16 ms later moves by 0.016 s again.
    m_lastTick = now;
    if (!previous)
        return;
    const double dt = double(now - *previous) / 1000.0;
    // A hitch (the window hidden, a long frame) moves nothing: no jump after it.
    if (dt > 0 && dt <= kMaxStepSeconds)
        advance(dt);
}

void ReaderAutoScroll::advance(double seconds)
{
    const double speed = readerAutoScrollPxPerSec(m_level);
    const double zoom = m_ports.reflowZoom ? m_ports.reflowZoom() : 1.0;
    if (zoom >= kReflowFrom) {
        // The reflow view stands in for the column; its lines grow with the zoom both ways.
        const std::optional<bool> more =
            m_ports.reflowAdvance ? m_ports.reflowAdvance(speed * zoom * zoom * seconds) : std::nullopt;
        // Only an explicit false ends the scroll; no answer moves nothing and leaves it running.
        if (more && !*more)
            pause(true);
        return;
    }
    ReaderPageController* c = m_ports.scroll ? m_ports.scroll() : nullptr;
    if (!c || !c->attached())
        return;
    const double max = std::max(0.0, c->maxExtent());
    const double offset = c->position();
    const double target = std::clamp(offset + speed * seconds, 0.0, max);
    // Both offsets must lie within the last half pixel. With an extent of 1000, a step of 2 from
    // 999 is clamped to 1000 and still jumps; once the column rests at 1000, the next step ends
    // the scroll.
    if (target >= max - kEndSlack && offset >= max - kEndSlack) {
        pause(true);
        return;
    }
    c->jumpTo(target);
    if (m_ports.tracked)
        m_ports.tracked(target);
}

void ReaderAutoScroll::publishStatus()
{
    if (m_statusQueued || !flag(m_ports.isDesktop))
        return;
    const ReaderAutoScrollStatus now{m_running, m_level};
    if (m_status->status() == now)
        return;
    // One queued publish covers later changes too, since the lambda reads the running state and
    // level when it runs.
    m_statusQueued = true;
    const auto publish = [this] {
        m_statusQueued = false;
        if (m_disposed || !flag(m_ports.mounted))
            return;
        m_status->setStatus({m_running, m_level});
    };
    if (m_ports.afterFrame)
        m_ports.afterFrame(publish);
    else
        publish();
}

void ReaderAutoScroll::dispose()
{
    if (m_disposed)
        return;
    m_ticks->stop();
    m_glyphTimer.cancel();
    m_lastTick.reset();
    m_afterSwitch = false;
    // Done without setRunning(), so the change is signalled but no status publish is queued during
    // tear-down.
    if (m_running) {
        m_running = false;
        emit runningChanged();
    }
    m_disposed = true;
}

} // namespace sq
