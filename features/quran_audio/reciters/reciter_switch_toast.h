#pragma once

// What the user is told after the selected voice was switched while something played: a voice
// that lacks ayah timings started the surah from its beginning, or the old voice was kept
// (with the engine's reason and the voice still playing). Other outcomes say nothing. The toast
// shows for 3600 ms over the application's window, when one is shown; else nothing happens.

#include "packages/quran_audio/quran_reciter_switch.h"

#include <QtCore/QString>

#include <functional>
#include <optional>

class QQuickItem;

namespace sq {

inline constexpr int kReciterSwitchToastMs = 3600;

// The sentence of a `kept` switch: the message (when there is one), a space, then
// "تستمر التلاوة بصوت " + the current voice's name + "." or, without a name,
// "تستمر التلاوة بالصوت السابق.".
QString keptReciterSwitchText(const std::optional<QString>& message, const std::optional<QString>& currentVoiceName);
// The toast's text, or none for an outcome that says nothing.
std::optional<QString> reciterSwitchToastText(const QuranReciterSwitch& outcome,
                                              const std::optional<QString>& currentVoiceName);

// The download controller's reciter selection hands every switch's outcome here.
void showReciterSwitchToast(const QuranReciterSwitch& outcome);

// Tests: where the toast goes (default: the first shown Qt Quick window's content).
void setReciterSwitchToastContext(std::function<QQuickItem*()> context);

} // namespace sq
