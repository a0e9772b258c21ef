#pragma once

// The reader's one-time listening hints: that a long press on the ayah step buttons seeks
// 10 seconds (once per installation, for an ayah longer than 40 s, kept under
// "audio_long_ayah_seek_hint_shown"), and the offer to delete the recordings of a voice no
// longer offered (one open at a time; its flag is cleared whatever happens).

#include "packages/quran_audio/quran_audio_playback_state.h"

#include <QtCore/QFuture>
#include <QtCore/QObject>

#include <functional>
#include <optional>

namespace sq {

class PreferenceStore;
class QuranAudioDownloadController;
class QuranAudioService;

class LongAyahSeekHint
{
public:
    static constexpr qint64 kLongAyahUs = 40'000'000;
    static QString text();
    // The length of the ayah heard now, from the loaded timings; none when unknown.
    static std::optional<AudioDuration> heardAyahLength(const QuranAudioService& service);
    // True when the hint is to be shown now. Playing with an ayah step possible and an ayah
    // longer than 40 s sets the run's flag; the preference then decides (and is set). Once the
    // flag is set, nothing more is measured for the run. Without a store: silent for the run.
    static bool consider(const QuranAudioPlaybackState& state, std::optional<AudioDuration> heard,
                         PreferenceStore* store);
    // Decides with the store once `store` has delivered it (at once when it has): `show` runs
    // when the hint is to be shown. While the store is awaited the run asks nothing more; a
    // context gone by then drops the decision, and the next long ayah asks again.
    static void offer(const QuranAudioPlaybackState& state, std::optional<AudioDuration> heard,
                      QFuture<PreferenceStore*> store, QObject* context, std::function<void()> show);
    // What the reader asks each time the recited ayah changes: the heard ayah's length from
    // the service's timings, decided with the preference store once ready (offer).
    static void offerWhenDue(const QuranAudioService& service, const QuranAudioPlaybackState& state,
                             QObject* context, std::function<void()> show);
    static bool shownThisRun();
    static void resetForTesting();
};

class LeftoverRecordingsOffer
{
public:
    // True while an offer is open.
    static bool open();
    // Asks (`confirm` completes true for "حذف"), then deletes or keeps; the flag is set while
    // it runs and cleared on every path. Nothing while another offer is open. A failure of a
    // step reaches the caller.
    static QFuture<void> run(std::function<QFuture<bool>()> confirm, std::function<QFuture<void>()> remove,
                             std::function<QFuture<void>()> keep);
    static QString deletedText() { return QStringLiteral("حُذفت التسجيلات القديمة"); }
};

// The offer the reader makes of the controller's leftover recordings: nothing while an offer
// is open, without a controller or without leftovers; else `confirm` asks with their size in
// megabytes and the voice's label, "حذف" deletes them and then runs `deleted` (the toast of
// deletedText), any other answer keeps them (both remember the folder as asked).
QFuture<void> maybeOfferLeftoverRecordingsCleanup(
    QuranAudioDownloadController* controller,
    std::function<QFuture<bool>(const QString& megabytes, const QString& reciter)> confirm,
    std::function<void()> deleted);

} // namespace sq
