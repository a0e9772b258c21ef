#pragma once

#include "core/async/clock.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace sq {

// What a caller asks of a toast.
struct ToastRequest
{
    QString message;
    // A glyph of the icon font; the solid check mark by default.
    int icon = 0xF00C;
    int durationMs = 1700;
    // Shown only when there is an action.
    QString actionLabel = {};
    std::function<void()> onAction = {};
    // The most lines of the message; none: no limit.
    std::optional<int> maxLines = 2;
    bool dismissOnTouch = false;
    // The icon font's outlined (regular) form of the glyph.
    bool iconRegular = false;
};

// One toast on screen: its texts for the view, and its run. It enters (260 ms), stays for
// its duration, leaves (190 ms) and is then removed; the action or an early touch make it
// leave at once. The view animates `shown` and tells nothing back: the timings live here.
class ToastEntry : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by AppToast.show")
    Q_PROPERTY(QString message READ message CONSTANT)
    Q_PROPERTY(int icon READ icon CONSTANT)
    Q_PROPERTY(bool iconRegular READ iconRegular CONSTANT)
    Q_PROPERTY(QString actionLabel READ actionLabel CONSTANT)
    Q_PROPERTY(bool hasAction READ hasAction CONSTANT)
    // 0: no limit.
    Q_PROPERTY(int maxLines READ maxLinesOrZero CONSTANT)
    Q_PROPERTY(bool dismissOnTouch READ dismissOnTouch CONSTANT)
    // True from the start until the toast begins to leave.
    Q_PROPERTY(bool shown READ shown NOTIFY phaseChanged)
    Q_PROPERTY(Phase phase READ phase NOTIFY phaseChanged)

public:
    static constexpr int kEnterMs = 260;
    static constexpr int kExitMs = 190;

    enum class Phase { Entering, Showing, Leaving, Removed };
    Q_ENUM(Phase)

    ToastEntry(ToastRequest request, Clock& clock, std::function<void(ToastEntry*)> done,
               QObject* parent = nullptr);

    QString message() const { return m_request.message; }
    int icon() const { return m_request.icon; }
    bool iconRegular() const { return m_request.iconRegular; }
    bool hasAction() const { return bool(m_request.onAction); }
    QString actionLabel() const { return hasAction() ? m_request.actionLabel : QString(); }
    int maxLinesOrZero() const { return m_request.maxLines.value_or(0); }
    bool dismissOnTouch() const { return m_request.dismissOnTouch; }
    bool shown() const { return m_phase == Phase::Entering || m_phase == Phase::Showing; }
    Phase phase() const { return m_phase; }
    bool acted() const { return m_acted; }
    bool closing() const { return m_closing; }
    bool isRemoved() const { return m_phase == Phase::Removed; }

    // Starts the entrance; the duration counts from its end.
    void start();
    // A tap on the action label: runs the action once, also during the exit, and leaves.
    Q_INVOKABLE void takeAction();
    // A touch on a toast that closes at the first touch.
    Q_INVOKABLE void closeEarly();
    // Takes the toast out at once, without an exit (at most once).
    void remove();

signals:
    void phaseChanged();
    void removed();

private:
    void setPhase(Phase phase);
    void leaveThenFinish();

    ToastRequest m_request;
    Clock& m_clock;
    std::function<void(ToastEntry*)> m_done;
    Phase m_phase = Phase::Entering;
    bool m_acted = false;
    bool m_closing = false;
    TimerHandle m_timer;
};

// At most one toast at a time: a new one replaces the current one at once, without an exit.
// A toast's end clears the current one only when it is still that toast.
class ToastQueue : public QObject
{
    Q_OBJECT

public:
    explicit ToastQueue(Clock& clock = Clock::system(), QObject* parent = nullptr);

    ToastEntry* show(ToastRequest request);
    ToastEntry* current() const { return m_current; }

signals:
    // A new entry to put on screen, and one taken off (its view goes with it).
    void inserted(sq::ToastEntry* entry);
    void entryRemoved(sq::ToastEntry* entry);

private:
    void done(ToastEntry* entry);

    Clock& m_clock;
    QPointer<ToastEntry> m_current;
};

// Where a toast lies: the band between the side insets, at `bottom` from the window's bottom.
struct ToastPlacement
{
    double left = 24;
    double right = 24;
    double bottom = 22;
    friend bool operator==(const ToastPlacement&, const ToastPlacement&) = default;
};

// Lines the band up with a floating tab bar when the window is neither a tablet nor in
// landscape and a narrower bar was reported; else 24 on each side. The bottom is the safe
// inset + 22 + the shell's lift.
ToastPlacement toastPlacement(QSizeF window, double safeBottom, double bottomLift,
                              const std::optional<QRectF>& tabBar);

} // namespace sq
