#pragma once

#include <chrono>

namespace sq {

// A pause between repeats: whole seconds (0..60) or as long as the ayah itself. Stored as a
// code: -1 for the ayah-length pause, else the seconds.
class QuranRepeatGap
{
public:
    static constexpr int kMaxSeconds = 60;
    static constexpr int kAyahLengthCode = -1;

    constexpr QuranRepeatGap() = default;
    static constexpr QuranRepeatGap ayahLength() { return QuranRepeatGap(true, 0); }
    static constexpr QuranRepeatGap seconds(int s)
    {
        return QuranRepeatGap(false, s < 0 ? 0 : s > kMaxSeconds ? kMaxSeconds : s);
    }
    // Any negative code is the ayah-length pause; other codes are seconds, clamped to 60.
    static constexpr QuranRepeatGap fromCode(int code)
    {
        return code < 0 ? ayahLength() : seconds(code);
    }

    constexpr bool isAyahLength() const { return m_ayahLength; }
    constexpr int secondsValue() const { return m_seconds; }
    constexpr int code() const { return m_ayahLength ? kAyahLengthCode : m_seconds; }
    // The wait after a unit of that length: the length itself for the ayah-length pause.
    constexpr std::chrono::microseconds after(std::chrono::microseconds length) const
    {
        return m_ayahLength ? length : std::chrono::microseconds(std::chrono::seconds(m_seconds));
    }

    friend constexpr bool operator==(const QuranRepeatGap&, const QuranRepeatGap&) = default;

private:
    constexpr QuranRepeatGap(bool ayahLength, int seconds)
        : m_ayahLength(ayahLength), m_seconds(seconds)
    {
    }

    bool m_ayahLength = false;
    int m_seconds = 0;
};

} // namespace sq
