/*
 * Turns the player's counts, gaps, times, speeds and sizes into the short Arabic texts the
 * listening views show, plus two small rules: the next repeat count and a sheet's height share.
 * The functions keep no state, so they can be called in any order. Numbers are written as plain
 * digits first and then passed through formatNumerals. A count of -1 stands for repeating without
 * end and has its own wording, so its test has to come before any range test that would catch it.
 */
#include "features/quran_audio/player/listening_labels.h"

#include "core/numerals/numerals.h"
#include "core/theme/app_breakpoints.h"

#include <QtCore/QStringList>

#include <algorithm>
#include <cmath>

namespace sq {

namespace {

QString shownNumber(qint64 n)
{
    return formatNumerals(QString::number(n));
}

} // namespace

QString ayahRepeatLabel(qint64 count)
{
    // Tested before the check below, which would otherwise label an endless repeat as no repeat at
    // all.
    if (count == -1)
        return QStringLiteral("تكرار مستمر");
    if (count < 1)
        return QStringLiteral("تكرار الآية");
    return QStringLiteral("تكرار ") + shownNumber(count) + QStringLiteral(" مرات");
}

int nextAyahRepeatCount(qint64 current)
{
    // 0 has no case of its own: the default takes it to 3, and so closes the cycle.
    switch (current) {
    case 3:
        return 5;
    case 5:
        return 10;
    case 10:
        return -1;
    case -1:
        return 0;
    default:
        return 3;
    }
}

QString ayahRepeatToast(int ayah, int count)
{
    if (count == 0)
        return QStringLiteral("بلا تكرار: تكمل التلاوة بعد الآية ") + shownNumber(ayah);
    if (count == -1)
        return QStringLiteral("تكرار الآية ") + shownNumber(ayah) + QStringLiteral(" بلا توقف");
    // The counts that nextAyahRepeatCount yields here are 3, 5 and 10, which fit the plural
    // "مرات".
    return QStringLiteral("تكرار الآية ") + shownNumber(ayah) + u' ' + shownNumber(count) + QStringLiteral(" مرات");
}

QString repeatTimesLabel(int count)
{
    if (count == 1)
        return QStringLiteral("مرة واحدة");
    if (count == 2)
        return QStringLiteral("مرتان");
    if (count == -1)
        return QStringLiteral("بلا توقف");
    // Arabic counts 3 to 10 with the plural and 11 upwards with the singular, so 7 gives "مرات"
    // and 12 falls through to "مرة"; 0 falls through as well.
    if (count >= 3 && count <= 10)
        return shownNumber(count) + QStringLiteral(" مرات");
    return shownNumber(count) + QStringLiteral(" مرة");
}

QString repeatGapLabel(QuranRepeatGap gap, const QString& unit)
{
    // Decided before the seconds are read, since such a gap is described by its unit and not by a
    // number.
    if (gap.isAyahLength())
        return QStringLiteral("مثل ") + unit;
    const int s = gap.secondsValue();
    if (s == 0)
        return QStringLiteral("بدون انتظار");
    if (s == 1)
        return QStringLiteral("ثانية واحدة");
    if (s == 2)
        return QStringLiteral("ثانيتان");
    // 0, 1 and 2 have returned by now, so this is the plural for 3 to 10; 11 and more take the
    // singular below.
    if (s <= 10)
        return shownNumber(s) + QStringLiteral(" ثوانٍ");
    return shownNumber(s) + QStringLiteral(" ثانية");
}

QString listeningClock(qint64 ms)
{
    // A negative position shows as 0:00. For 3,725,999 ms the total is 3725 s, which splits into
    // 1, 2 and 5 and reads 1:02:05.
    const qint64 total = std::max<qint64>(0, ms) / 1000;
    const qint64 h = total / 3600;
    const qint64 m = (total / 60) % 60;
    const qint64 sec = total % 60;
    // Pads with a plain 0 before formatNumerals runs, so the padding is formatted together with
    // the other digits.
    const auto two = [](qint64 v) { return QString::number(v).rightJustified(2, QLatin1Char('0')); };
    const QString text = h == 0 ? QString::number(m) + QLatin1Char(':') + two(sec)
                                : QString::number(h) + QLatin1Char(':') + two(m) + QLatin1Char(':') + two(sec);
    return formatNumerals(text);
}

QString listeningSpeedLabel(double speed)
{
    // A fuzzy comparison, so that a speed a rounding error away from 1 still reads as normal.
    if (qFuzzyCompare(speed, 1.0))
        return QStringLiteral("عادية");
    return QStringLiteral("×") + formatNumerals(QString::number(speed, 'g', 6));
}

QString readerMegabytes(qint64 bytes)
{
    // Rounds to the nearest unit of 1024 * 1024 bytes: 1,572,864 bytes give 2, while 300,000 give
    // 0, which the next line raises to 1.
    const qint64 mb = std::llround(static_cast<double>(bytes) / 1048576.0);
    return shownNumber(std::max<qint64>(mb, 1));
}

QString talqeenTurnCaption(std::optional<int> seconds, const QString& ayahPart)
{
    QStringList parts{QStringLiteral("دورك")};
    if (!ayahPart.isEmpty())
        parts << ayahPart;
    if (seconds)
        parts << shownNumber(*seconds) + QStringLiteral(" ث");
    return parts.join(QStringLiteral(" · "));
}

std::optional<int> talqeenSecondsLeft(const std::optional<QDateTime>& endsAt, qint64 nowMs)
{
    if (!endsAt)
        return std::nullopt;
    // Negative once the end has passed; the check below turns that into 0, so a countdown does not
    // run below zero.
    const qint64 m = endsAt->toMSecsSinceEpoch() - nowMs;
    if (m <= 0)
        return 0;
    // Adding 999 before the integer division rounds up: 2001 ms left give 3, 2000 give 2 and 1
    // gives 1, so 0 appears only when the turn is over.
    return static_cast<int>((m + 999) / 1000);
}

double adaptiveSheetHeightFactor(QSizeF window, double shortFactor, double mediumFactor, double tallFactor)
{
    // A phone held sideways has little height, so the sheet takes nearly all of it whatever
    // factors the caller passed. This has to precede the height tests, which would otherwise pick
    // the short factor for such a window.
    if (window.width() > window.height() && !AppBreakpoints::isTablet(window))
        return 0.96;
    if (window.height() < 700)
        return shortFactor;
    if (window.height() < 860)
        return mediumFactor;
    return tallFactor;
}

} // namespace sq
