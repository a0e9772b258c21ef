#pragma once

#include "tools/sample_assets/qalun_text.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>

namespace sq::sample_assets {

// One ayah of a sample recording: a tone from `start` to `toneEnd`, then quiet until `end`,
// where the next ayah starts. Milliseconds from the start of the surah's file.
struct PlannedAyah
{
    int ayah = 0;
    int words = 0;
    qint64 start = 0;
    qint64 toneEnd = 0;
    qint64 end = 0;
};

struct PlannedSurah
{
    int surah = 0;
    QList<PlannedAyah> ayahs;
    qint64 duration = 0; // ms, the quiet lead-in and tail included
};

// The one plan every sample recording follows: each ayah's tone grows with its words, and a
// voice's pace stretches (above 1) or shortens (below 1) the whole surah.
PlannedSurah planSurah(const QalunSurah& surah, double pace);

inline constexpr int kSampleRate = 8000; // mono, 16-bit
inline constexpr int kLeadInMs = 300;

// The surah's sound as 16-bit little-endian PCM: one tone per ayah, its pitch turning over
// three notes so that ayahs are told apart, softened at both ends.
QByteArray renderSurahPcm(const PlannedSurah& plan);

// The pinned encoder options: the same PCM always gives the same MP3 bytes. Throws
// std::runtime_error when ffmpeg is missing or fails.
QByteArray encodeMp3(const QString& ffmpeg, const QByteArray& pcm);
// The same for several surahs in one encoder process, in order.
QList<QByteArray> encodeMp3s(const QString& ffmpeg, const QList<QByteArray>& pcms);

} // namespace sq::sample_assets
