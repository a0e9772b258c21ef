/*
 * Turns passages, listener's turns and typed ayah numbers into text, hashes, durations or checked
 * numbers. No function here keeps state between calls. The turn is held as a factor, with percent
 * converted on the way in and out.
 */
#include "packages/quran_audio/quran_audio_values.h"

#include <algorithm>
#include <cmath>

namespace sq {

QString QuranAudioRange::toString() const
{
    return QStringLiteral("QuranAudioRange(%1:%2-%3)").arg(surah).arg(fromAyah).arg(toAyah);
}

size_t qHash(const QuranAudioRange& range, size_t seed)
{
    const auto micros = [](const std::optional<AudioDuration>& d) { return d ? d->count() : qint64(-1); };
    // The has_value flags keep a missing cut apart from a cut of -1 microsecond, which micros maps
    // to the same number.
    return qHashMulti(seed, range.surah, range.fromAyah, range.toAyah, micros(range.end), range.end.has_value(),
                      micros(range.start), range.start.has_value());
}

QuranTalqeen QuranTalqeen::fromPercent(int percent)
{
    if (percent < 1)
        return off();
    // 30 percent is raised to 50 and becomes factor 0.5.
    return QuranTalqeen(std::clamp(percent, kMinPercent, kMaxPercent) / 100.0);
}

int QuranTalqeen::percent() const
{
    // std::round takes halves away from zero.
    return static_cast<int>(std::round(m_factor * 100.0));
}

AudioDuration QuranTalqeen::turnAfter(AudioDuration length) const
{
    // The negated test also catches NaN, for which every comparison is false.
    if (!(m_factor > 0.0))
        return AudioDuration{0};
    // At factor 0.5, 1,500,900 microseconds count as 1500 ms and give a 750 ms turn.
    const qint64 wholeMs = length.count() / 1000;
    return std::chrono::milliseconds(static_cast<qint64>(std::round(static_cast<double>(wholeMs) * m_factor)));
}

std::pair<std::optional<int>, std::optional<TypedAyahProblem>> checkTypedAyah(const QString& text, int ayahCount)
{
    const QString trimmed = text.trimmed();
    int digits = 0;
    qint64 number = 0;
    for (const char32_t c : trimmed.toUcs4()) {
        int digit = -1;
        if (c >= U'0' && c <= U'9')
            digit = static_cast<int>(c - U'0');
        else if (c >= 0x0660 && c <= 0x0669)
            digit = static_cast<int>(c - 0x0660);
        else if (c >= 0x06F0 && c <= 0x06F9)
            digit = static_cast<int>(c - 0x06F0);
        if (digit < 0)
            return {std::nullopt, TypedAyahProblem::notANumber};
        ++digits;
        // Later digits are counted but not added, so long input cannot overflow. Leading zeros
        // count as digits: "0007" gives 7, "00007" is outOfRange.
        if (digits <= 4)
            number = number * 10 + digit;
    }
    if (digits == 0)
        return {std::nullopt, TypedAyahProblem::notANumber};
    if (digits > 4 || number < 1 || number > ayahCount)
        return {std::nullopt, TypedAyahProblem::outOfRange};
    return {static_cast<int>(number), std::nullopt};
}

} // namespace sq
