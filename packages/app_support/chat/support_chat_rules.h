#pragma once

// The rules of the support chat screen that a view would otherwise carry: the labels of sizes,
// clocks and file titles, the state element and the note of a message waiting in the outbox,
// the time of a bubble, and the list's insets and widths. Pure functions; the numbers they
// show pass through formatNumerals.

#include "packages/app_support/support_models.h"

#include <QtCore/QString>
#include <QtCore/QStringView>

#include <optional>

namespace sq {

// A file of this size or more that is not uploaded yet gets the large-file note.
inline constexpr qint64 kSupportLargeFileBytes = 10'485'760;
// The gap under the toolbar, and the taller one that leaves room for the offline banner.
inline constexpr double kSupportListGap = 8;
inline constexpr double kSupportBannerGap = 44;
inline constexpr double kSupportBubbleWidthShare = 0.8;

// ceil(size / 1024) followed by " KB" below 1024 of them, else that count / 1024 with one
// decimal followed by " MB": 0 gives "0 KB", 1047552 "1023 KB", 1048576 "1.0 MB".
QString supportSizeLabel(qint64 bytes);
// Whole minutes, a colon and two-digit seconds; minutes are not padded (65 gives "1:05").
QString supportClockText(qint64 seconds);
// The seconds the recorder writes into a voice file's name ("voice-65s.m4a"), else none.
std::optional<qint64> supportVoiceSeconds(QStringView fileName);
// A file row's title: for a voice message "رسالة صوتية · " and its clock (or "رسالة صوتية"
// alone), for any other kind the name between U+2068 and U+2069, so that a left-to-right name
// reads whole inside right-to-left text.
QString supportFileTitle(SupportFileKind kind, const QString& fileName);
// The time of day of an instant, in local time on the 24-hour clock ("09:05").
QString supportTimeOfDay(qint64 epochMs);

// What the status row of an outbox message shows after its time, the first that applies.
enum class SupportOutboxStatus {
    failed,    // the red link that sends it again
    stalled,   // not the message being sent now, and tried before: the orange link
    waiting,   // no progress known yet: a small clock
    uploading, // "يُرفع " and the percentage
};

struct SupportOutboxView
{
    SupportOutboxStatus status = SupportOutboxStatus::waiting;
    // The link or the progress text; empty for the clock.
    QString statusText;
    std::optional<QString> note;
    bool noteIsError = false;
};

// floor(progress × 100) followed by "٪".
QString supportProgressPercent(double progress);
// The state element and the note of an outbox message. `sendingNow` is whether the controller
// is sending this message at the moment; `progress` its upload progress, when one is known.
SupportOutboxView supportOutboxView(const OutboxMessage& message, bool sendingNow, std::optional<double> progress);

// The offline banner shows only while the last error is "offline" and something waits.
bool supportShowsOfflineBanner(const std::optional<QString>& lastError, qsizetype pendingCount);
// The list's (and the intro's) top inset under a toolbar of that height.
double supportListTopInset(double toolbarHeight, bool bannerShown);
// The widest a bubble may be on a screen of that width.
double supportBubbleMaxWidth(double screenWidth);

} // namespace sq
