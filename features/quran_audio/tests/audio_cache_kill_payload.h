#pragma once

// What the killed writer of tst_audio_cache_kill downloads and writes, known to both sides.

#include <QtCore/QByteArray>
#include <QtCore/QRandomGenerator>

namespace sq::testing {

inline constexpr int kKillSurahBytes = 256 * 1024;

// MP3-looking bytes (the ID3 marker first), the same on every call.
inline QByteArray killSurahBody()
{
    QByteArray bytes(kKillSurahBytes, Qt::Uninitialized);
    QRandomGenerator random(2026);
    for (char& byte : bytes)
        byte = char(random.bounded(256));
    bytes.replace(0, 3, "ID3");
    return bytes;
}

} // namespace sq::testing
