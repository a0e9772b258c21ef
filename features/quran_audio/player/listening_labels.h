#pragma once

// The listening interface's labels and small rules that several views share: the repeat
// control's label and cycle, the repeat toast, repeat counts and gaps in words, the
// listener's-turn caption and countdown, the playback clock and speed, megabytes, and the height factor of the reader's
// bottom sheets. Numbers pass through the numerals formatter.

#include "packages/quran_audio/quran_repeat_gap.h"

#include <QtCore/QDateTime>
#include <QtCore/QSizeF>
#include <QtCore/QString>

#include <optional>

namespace sq {

// The repeat control's label for the engine's repeat count (-1 without end, 0 none).
QString ayahRepeatLabel(qint64 count);
// The cycle of the repeat control: 3, 5, 10, without end (-1), off (0); any other count starts
// it at 3.
int nextAyahRepeatCount(qint64 current);
// What the toast says once a repeat command of the control went through.
QString ayahRepeatToast(int ayah, int count);
// A repeat count in words: "مرة واحدة", "مرتان", "N مرات", "بلا توقف", "N مرة".
QString repeatTimesLabel(int count);
// A repeat gap in words; `unit` names what is repeated ("الآية", "المقطع").
QString repeatGapLabel(QuranRepeatGap gap, const QString& unit);
// A playback clock: "m:ss", or "h:mm:ss" from an hour (seconds truncated).
QString listeningClock(qint64 ms);
// A reader's speed: "عادية" for 1, else "×" and the speed in its shortest form.
QString listeningSpeedLabel(double speed);
// Bytes as whole megabytes, at least 1.
QString readerMegabytes(qint64 bytes);
// "دورك", the ayah part when given, then the seconds and " ث" when given, joined by " · ".
QString talqeenTurnCaption(std::optional<int> seconds, const QString& ayahPart = {});
// Whole seconds from now to the end of the listener's turn, rounded up; 0 once it has passed;
// none without an end.
std::optional<int> talqeenSecondsLeft(const std::optional<QDateTime>& endsAt, qint64 nowMs);
// The share of the window's height a reader bottom sheet takes.
double adaptiveSheetHeightFactor(QSizeF window, double shortFactor, double mediumFactor, double tallFactor);

} // namespace sq
