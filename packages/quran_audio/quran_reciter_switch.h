#pragma once

// What a voice switch did (`QuranAudioService::switchReciter`), with the reason when the old
// voice was kept.

#include <QtCore/QObject>
#include <QtCore/QString>

#include <optional>

namespace sq {

namespace reciter_switch {
Q_NAMESPACE
enum class QuranReciterSwitchOutcome {
    // The id is already the current voice.
    unchanged,
    // Nothing was under way: the new voice is current and the service idle.
    nothingPlaying,
    // The new voice plays on at the same place.
    continued,
    // The new voice took over from the surah's start.
    fromSurahStart,
    // The old voice stays; the message says why.
    kept,
};
Q_ENUM_NS(QuranReciterSwitchOutcome)
} // namespace reciter_switch
using reciter_switch::QuranReciterSwitchOutcome;

// "continued".
QString outcomeName(QuranReciterSwitchOutcome outcome);

struct QuranReciterSwitch
{
    QuranReciterSwitchOutcome outcome = QuranReciterSwitchOutcome::unchanged;
    std::optional<QString> message;

    // "QuranReciterSwitch(kept: <message>)", or without ": <message>" when there is none.
    QString toString() const;
    bool operator==(const QuranReciterSwitch& other) const = default;
};

} // namespace sq
