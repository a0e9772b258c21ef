/*
 * Works out the composer's and video bubbles' texts, button case and sizes from the values passed
 * in, keeping no state. The caption and the accessible name both take their length from
 * supportVideoClock, so they agree.
 */
#include "packages/app_support/chat/support_media_rules.h"

#include "core/numerals/numerals.h"
#include "packages/app_support/chat/support_chat_rules.h"

#include <algorithm>
#include <cmath>

namespace sq {

QString supportPickedName(QStringView path)
{
    // Without a separator both searches give -1, so the cut starts at 0 and the whole path is the
    // name.
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(cut + 1).toString();
}

SupportMainButton supportMainButton(bool recording, bool hasContent)
{
    // Recording is tested first, so stop wins even when there is content to send.
    if (recording)
        return SupportMainButton::stop;
    return hasContent ? SupportMainButton::send : SupportMainButton::mic;
}

QString supportRecordingText(qint64 elapsedMs)
{
    // Whole-number division drops the part second: 1,999 ms counts as 1.
    return QStringLiteral("يُسجَّل… ") + supportClockText(std::max<qint64>(elapsedMs, 0) / 1000);
}

QString supportVoiceDraftName(qint64 seconds)
{
    return QStringLiteral("voice-") + QString::number(seconds) + QStringLiteral("s.m4a");
}

QString supportExaminingText(double progress)
{
    return QStringLiteral("جارٍ ضغط الفيديو… ") + supportProgressPercent(progress);
}

QString supportVideoClock(qint64 ms)
{
    // Rounding comes before the split, so 59,500 ms becomes 60 seconds and reads "1:00", not
    // "0:60".
    const qint64 s = std::llround(double(std::max<qint64>(ms, 0)) / 1000.0);
    const auto two = [](qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    const qint64 h = s / 3600;
    const qint64 m = (s % 3600) / 60;
    const QString text = h == 0 ? QString::number(m) + u':' + two(s % 60)
                                : QString::number(h) + u':' + two(m) + u':' + two(s % 60);
    return formatNumerals(text);
}

QString supportVideoCaption(std::optional<qint64> durationMs, qint64 bytes)
{
    const QString size = supportSizeLabel(bytes);
    return durationMs ? supportVideoClock(*durationMs) + QStringLiteral(" · ") + size : size;
}

QString supportVideoAccessibleName(std::optional<qint64> durationMs)
{
    if (!durationMs)
        return QStringLiteral("فيديو، اضغط للتشغيل");
    return QStringLiteral("فيديو مدته ") + supportVideoClock(*durationMs) + QStringLiteral("، اضغط للتشغيل");
}

QSizeF supportVideoBubbleSize(std::optional<double> availableWidth, std::optional<qint64> width,
                              std::optional<qint64> height)
{
    // A width that is infinite or not a number counts as unbounded and gives 220.
    const double w = availableWidth && std::isfinite(*availableWidth) ? std::clamp(*availableWidth, 120.0, 220.0) : 220.0;
    const bool known = width && height && *width >= 1 && *height >= 1;
    const double ratio = known ? double(*height) / double(*width) : 0.5625;
    // A 1080 by 1920 video at width 220 would be about 391 high and is held to 300.
    return {w, std::clamp(ratio * w, 110.0, 300.0)};
}

} // namespace sq
