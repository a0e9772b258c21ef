#pragma once

// How a tray start plays: the stored start choice with its fallback to the ayah's start when
// the host lacks the choice's action, and the press on the rail's play button (a tap plays;
// a hold of 420 ms within 14 px, or a secondary-button press, opens the play menu, and the
// release after it plays nothing). Both timers of the press belong to it and stop with it.

#include "core/async/clock.h"

#include <QtCore/QObject>
#include <QtCore/QPointF>
#include <QtCore/QPointer>

#include <functional>
#include <optional>

namespace sq {

// Stored under "reader_tray_play_start"; only these four values are ever stored.
enum class TrayPlayStart { FromAyah = 0, AyahAlone = 1, FromWord = 2, WholeSurah = 3 };

// Which of the optional start actions the host gave.
struct TrayPlayActions
{
    bool ayahAlone = false;
    bool fromWord = false;
    bool wholeSurah = false;
};

// The effective start: the saved value, or the ayah's start when its action is missing (or
// the stored number is none of the four).
TrayPlayStart trayEffectivePlayStart(int saved, TrayPlayActions actions);
// True when picking `choice` writes the setting: settings present and a different value.
bool trayPickStartWrites(bool settingsPresent, int saved, TrayPlayStart choice);

// The press machine of the play button.
class TrayPlayPress
{
public:
    enum class Phase { Idle, Pressing, Moved, Held, Releasing };
    static constexpr qint64 kHoldMs = 420;
    static constexpr qint64 kClearMs = 350;
    static constexpr double kSlop = 14;

    // `openMenu` opens the play menu; it runs from a press or from the hold timer.
    TrayPlayPress(Clock& clock, std::function<void()> openMenu);
    ~TrayPlayPress();
    TrayPlayPress(const TrayPlayPress&) = delete;
    TrayPlayPress& operator=(const TrayPlayPress&) = delete;

    // `secondary`: the pressed buttons include the secondary one. Nothing happens without a
    // selected word to play (`enabled` false): every press is then a plain tap.
    void down(QPointF position, bool secondary, bool enabled);
    void move(QPointF position);
    // Pointer up or cancel.
    void end();
    // The tap that ends the press: true when a hold or a right press opened the menu, which
    // clears the flag (the tap then plays nothing).
    bool takeHeld();
    // The menu opened by other means: the hold timer stops.
    void cancelHold();

    bool held() const { return m_held; }
    Phase phase() const;
    bool holdRunning() const { return m_hold.isActive(); }
    bool clearRunning() const { return m_clear.isActive(); }

private:
    void openFromHold();

    Clock& m_clock;
    std::function<void()> m_openMenu;
    // The timers' context: destroyed with the machine, so no timer fires into a gone tray.
    QObject m_context;
    TimerHandle m_hold;
    TimerHandle m_clear;
    std::optional<QPointF> m_origin;
    bool m_held = false;
};

} // namespace sq
