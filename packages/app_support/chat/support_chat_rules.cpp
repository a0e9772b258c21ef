/*
 * Turns raw byte counts, times, file names and outbox messages into the labels, states and lengths
 * the chat shows. Sizes, clocks, progress and widths are clamped into range first, so a negative
 * value reads as zero instead of failing. The larger rule is supportOutboxView, which settles one
 * status and then derives the note from it.
 */
#include "packages/app_support/chat/support_chat_rules.h"

#include "core/numerals/numerals.h"

#include <QtCore/QDateTime>
#include <QtCore/QRegularExpression>

#include <algorithm>
#include <cmath>

namespace sq {

QString supportSizeLabel(qint64 bytes)
{
    // Adding 1023 before the integer division rounds up, so 1 byte gives 1 KB and 1025 bytes give
    // 2 KB.
    const qint64 kilobytes = (std::max<qint64>(bytes, 0) + 1023) / 1024;
    if (kilobytes < 1024)
        return formatNumerals(QString::number(kilobytes)) + QStringLiteral(" KB");
    // 1536 KB gives "1.5 MB". There is no larger unit, so 2 GB reads as "2048.0 MB".
    return formatNumerals(QString::number(double(kilobytes) / 1024.0, 'f', 1)) + QStringLiteral(" MB");
}

QString supportClockText(qint64 seconds)
{
    const qint64 s = std::max<qint64>(seconds, 0);
    // 125 seconds split into 2 and 5 and read "2:05"; an hour stays in minutes, "60:00".
    return formatNumerals(QString::number(s / 60) + u':' + QStringLiteral("%1").arg(s % 60, 2, 10, QLatin1Char('0')));
}

std::optional<qint64> supportVoiceSeconds(QStringView fileName)
{
    static const QRegularExpression pattern(QStringLiteral("^voice-(\\d+)s\\."));
    const QRegularExpressionMatch match = pattern.match(fileName);
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 seconds = match.capturedView(1).toLongLong(&ok);
    // A run of digits too long for qint64 matches the pattern but fails the conversion, and then
    // counts as no length.
    return ok ? std::optional<qint64>(seconds) : std::nullopt;
}

QString supportFileTitle(SupportFileKind kind, const QString& fileName)
{
    if (kind == SupportFileKind::voice) {
        const QString title = QStringLiteral("رسالة صوتية");
        const std::optional<qint64> seconds = supportVoiceSeconds(fileName);
        return seconds ? title + QStringLiteral(" · ") + supportClockText(*seconds) : title;
    }
    return QChar(0x2068) + fileName + QChar(0x2069);
}

QString supportTimeOfDay(qint64 epochMs)
{
    return formatNumerals(QDateTime::fromMSecsSinceEpoch(epochMs).toLocalTime().toString(QStringLiteral("HH:mm")));
}

QString supportProgressPercent(double progress)
{
    // A hair over the product, so that 0.29 × 100 (28.999…) reads 29 as the user expects.
    const double percent = std::floor(std::clamp(progress, 0.0, 1.0) * 100.0 + 1e-9);
    return formatNumerals(QString::number(qint64(percent))) + QChar(0x066A);
}

SupportOutboxView supportOutboxView(const OutboxMessage& message, bool sendingNow, std::optional<double> progress)
{
    SupportOutboxView view;
    const bool failed = message.state == OutboxState::failed;
    // Earlier attempts alone do not make a message stalled: while it is being sent again it shows
    // as waiting or uploading.
    const bool stalled = !failed && !sendingNow && message.attempts > 0;
    if (failed) {
        view.status = SupportOutboxStatus::failed;
        view.statusText = QStringLiteral("لم تُرسل · أعد المحاولة");
    } else if (stalled) {
        view.status = SupportOutboxStatus::stalled;
        view.statusText = progress ? QStringLiteral("توقف الرفع عند ") + supportProgressPercent(*progress) + QStringLiteral(" · أكمل الآن")
                                   : QStringLiteral("توقف الإرسال · أعد الآن");
    } else if (!progress) {
        view.status = SupportOutboxStatus::waiting;
    } else {
        view.status = SupportOutboxStatus::uploading;
        view.statusText = QStringLiteral("يُرفع ") + supportProgressPercent(*progress);
    }

    if (failed) {
        // The first file's kind stands for the whole message in the failure text; a message of
        // text alone passes no kind.
        const std::optional<SupportFileKind> kind =
            message.files.isEmpty() ? std::nullopt : std::optional<SupportFileKind>(message.files.first().kind);
        view.note = supportFailureText(message.error, kind);
        view.noteIsError = view.note.has_value();
        return view;
    }
    // Only large files still to upload count: with a 20 MB file uploaded and a 1 MB file left,
    // there is no note.
    const bool largeLeft = std::any_of(message.files.cbegin(), message.files.cend(), [](const OutboxFile& f) {
        return f.size >= kSupportLargeFileBytes && !f.uploadedId;
    });
    if (largeLeft) {
        view.note = stalled ? QStringLiteral("سيُكمل الرفع من حيث توقف حين يعود الاتصال أو تفتح هذه الصفحة.")
                            : QStringLiteral("ملف كبير: أبقِ التطبيق مفتوحًا حتى يكتمل الرفع. إن أُغلق أكمل من حيث توقف.");
    }
    return view;
}

bool supportShowsOfflineBanner(const std::optional<QString>& lastError, qsizetype pendingCount)
{
    // An empty lastError never equals the "offline" value, so no error means no banner.
    return lastError == std::optional<QString>(QStringLiteral("offline")) && pendingCount > 0;
}

double supportListTopInset(double toolbarHeight, bool bannerShown)
{
    return toolbarHeight + (bannerShown ? kSupportBannerGap : kSupportListGap);
}

double supportBubbleMaxWidth(double screenWidth)
{
    // A width of 400 gives 320; a negative one gives 0.
    return std::max(0.0, screenWidth) * kSupportBubbleWidthShare;
}

} // namespace sq
