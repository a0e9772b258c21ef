#pragma once

// The rules of the composer and of the media in bubbles that a view would otherwise carry:
// the name of a picked file, the main button's case, the texts of the recording and video
// rows, the voice draft's name, and the length, caption, label and size of a video bubble.
// Pure functions; the numbers they show pass through formatNumerals.

#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtCore/QStringView>

#include <optional>

namespace sq {

// A recording ends by itself at the first tick at or after this.
inline constexpr qint64 kSupportVoiceLimitMs = 5 * 60 * 1000;

// The last segment of a picked path, split at either separator (a Windows path reads with
// backslashes whatever the dialog hands back).
QString supportPickedName(QStringView path);

// The composer's main button, by the first case that applies.
enum class SupportMainButton { stop, send, mic };
SupportMainButton supportMainButton(bool recording, bool hasContent);

// "يُسجَّل… " followed by the whole minutes and two-digit seconds since the start.
QString supportRecordingText(qint64 elapsedMs);
// The draft name of a recording of that many whole seconds: "voice-65s.m4a".
QString supportVoiceDraftName(qint64 seconds);
// "جارٍ ضغط الفيديو… " followed by floor(progress × 100) and "٪".
QString supportExaminingText(double progress);

// A video's length: m:ss below an hour, h:mm:ss from one on, of the milliseconds rounded to the
// nearest second (65,000 gives "1:05", 3,725,000 "1:02:05").
QString supportVideoClock(qint64 ms);
// The bubble's corner caption: the length (when known) and the size, joined by " · ".
QString supportVideoCaption(std::optional<qint64> durationMs, qint64 bytes);
// The bubble's accessible name.
QString supportVideoAccessibleName(std::optional<qint64> durationMs);
// The bubble's size: the available width (none: unbounded) clamped to 120..220; the height
// the attachment's ratio (0.5625 unless both sides are at least 1) times it, clamped to 110..300.
QSizeF supportVideoBubbleSize(std::optional<double> availableWidth, std::optional<qint64> width,
                              std::optional<qint64> height);

} // namespace sq
