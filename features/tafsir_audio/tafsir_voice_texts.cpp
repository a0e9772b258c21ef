/*
 * Writes byte counts and downloaded-surah counts as short Arabic texts, with their digits passed
 * through formatNumerals.
 */
#include "features/tafsir_audio/tafsir_voice_texts.h"

#include "core/numerals/numerals.h"

using namespace Qt::StringLiterals;

namespace sq {

QString tafsirMegabytes(qint64 bytes)
{
    constexpr qint64 kMiB = 1024 * 1024;
    constexpr qint64 kGiB = 1024 * kMiB;
    QString text;
    // The unit is chosen before rounding, so one byte under 1 GiB reads 1024 in MiB.
    if (bytes >= kGiB)
        text = QString::number(double(bytes) / double(kGiB), 'f', 1) + u" ج.ب"_s;
    else
        text = QString::number(double(bytes) / double(kMiB), 'f', bytes < 10 * kMiB ? 1 : 0) + u" م.ب"_s;
    return formatNumerals(text);
}

QString voiceOnDeviceLine(int downloadedSurahs)
{
    if (downloadedSurahs <= 0)
        return u"يُسمع من الإنترنت"_s;
    return u"على الجهاز: "_s + formatNumerals(QString::number(downloadedSurahs)) + u" سورة"_s;
}

} // namespace sq
