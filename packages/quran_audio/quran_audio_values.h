#pragma once

// The small values callers hand to ayah-level recitation: a passage of one surah, the
// listener's turn, and the check of an ayah number the listener typed.

#include "packages/quran_audio/ayah_timing.h"

#include <QtCore/QHashFunctions>
#include <QtCore/QString>

#include <optional>
#include <utility>

namespace sq {

// A passage of one surah: its first and last ayah, optionally cut inside them.
struct QuranAudioRange
{
    int surah = 0;
    int fromAyah = 0;
    int toAyah = 0;
    // Where the passage stops inside the last ayah's audio; none: the ayah's own end.
    std::optional<AudioDuration> end = {};
    // Where it starts inside the first ayah's audio; none: the ayah's entry point.
    std::optional<AudioDuration> start = {};

    // "QuranAudioRange(<surah>:<from>-<to>)".
    QString toString() const;
    bool operator==(const QuranAudioRange& other) const = default;
};
size_t qHash(const QuranAudioRange& range, size_t seed = 0);

// The listener's turn: after each ayah a pause of the ayah's length times the factor, in
// which the listener recites it back. Factor 0 is off.
class QuranTalqeen
{
public:
    static constexpr int kMinPercent = 50;
    static constexpr int kMaxPercent = 400;

    constexpr QuranTalqeen() = default;
    explicit constexpr QuranTalqeen(double factor) : m_factor(factor) {}
    static constexpr QuranTalqeen off() { return QuranTalqeen(); }
    // Below 1: off; else clamped to 50..400 percent.
    static QuranTalqeen fromPercent(int percent);

    double factor() const { return m_factor; }
    // factor > 0 (a NaN factor is off).
    bool isOn() const { return m_factor > 0.0; }
    // The factor in percent, halves away from zero.
    int percent() const;
    // The turn after a unit: its length in whole milliseconds (truncated) times the factor,
    // rounded halves away from zero; zero when off.
    AudioDuration turnAfter(AudioDuration length) const;

    bool operator==(const QuranTalqeen& other) const = default;

private:
    double m_factor = 0.0;
};

enum class TypedAyahProblem { notANumber, outOfRange };

// A typed ayah number (ASCII, Arabic-Indic or Persian digits, spaces around allowed):
// exactly one of the two is present.
std::pair<std::optional<int>, std::optional<TypedAyahProblem>> checkTypedAyah(const QString& text, int ayahCount);

} // namespace sq
