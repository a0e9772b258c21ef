#pragma once

// Where the listener was in a surah of a voice, so that play can go on from there, also after
// the application restarts; its JSON form ("quran_audio_resume_point.json") and what the
// service offers from it.

#include "packages/quran_audio/ayah_timing.h"

#include <QtCore/QByteArray>
#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>
#include <QtCore/QString>

#include <optional>

namespace sq {

struct QuranResumePoint
{
    // The voice (a recitation id), never empty.
    QString reciterId;
    // 1..114.
    int surah = 0;
    // The play head within the surah's audio.
    AudioDuration position{0};
    // The ayah being heard, when the surah was ayah-timed.
    std::optional<int> ayah;

    bool operator==(const QuranResumePoint& other) const = default;

    // {"reciter_id", "surah", "ayah" (left out without one), "position_ms"} in that order;
    // the position in whole milliseconds, truncated.
    QJsonObject toJson() const;
    QByteArray toJsonText() const;
    // None unless an object with a non-empty "reciter_id" text and a numeric "surah" that,
    // truncated, lies in 1..114; "ayah" (truncated) when a number; "position_ms" (truncated)
    // when a number, else 0.
    static std::optional<QuranResumePoint> fromJson(const QJsonValue& value);
    // The file's text; none for anything that is not such an object.
    static std::optional<QuranResumePoint> fromJsonText(const QByteArray& text);
};
size_t qHash(const QuranResumePoint& point, size_t seed = 0);

// What the service offers to go on with: the surah, the ayah (none for an untimed point) and
// the position.
struct QuranResumeOffer
{
    int surah = 0;
    std::optional<int> ayah;
    AudioDuration position{0};
    bool operator==(const QuranResumeOffer& other) const = default;
};

// The file's name inside the application-support folder.
inline constexpr QLatin1StringView kResumePointFileName{"quran_audio_resume_point.json"};

} // namespace sq
