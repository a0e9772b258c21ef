/*
 * Decides when the long-ayah hint may show, and keeps leftover offers to one at a time.
 * offerWhenDue and offer screen a playback state and obtain the preference store, waiting for it
 * if needed; consider then makes the decision, which stands for the rest of the run. For
 * leftovers, the overload taking a controller wraps it into three steps, and run hands them to a
 * coroutine that asks and then removes or keeps. The flags below are shared by both paths' callers
 * for the whole process.
 */
#include "features/quran_audio/player/listening_hints.h"

#include "core/async/co_future.h"
#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "features/quran_audio/downloads/quran_audio_download_controller.h"
#include "features/quran_audio/player/listening_labels.h"
#include "packages/quran_audio/quran_audio_service.h"

#include <QtCore/QPointer>

namespace sq {

namespace {

const QString kLongAyahHintKey = QStringLiteral("audio_long_ayah_seek_hint_shown");
// Set once the hint has been decided for this run, whether or not it was shown.
bool longAyahHintFlag = false;
// The store is awaited for a decision.
bool longAyahHintPending = false;
bool leftoverOfferFlag = false;

// Clears the offer's flag when the offer ends, however it ends.
struct LeftoverOfferGuard
{
    ~LeftoverOfferGuard() { leftoverOfferFlag = false; }
};

// Takes exactly one of the two branches once confirm has answered. If confirm fails, the co_await
// throws and neither runs; the guard lives in the coroutine frame, so the flag is cleared then
// too.
CoFuture<void> leftoverOfferBody(std::function<QFuture<bool>()> confirm, std::function<QFuture<void>()> remove,
                                 std::function<QFuture<void>()> keep)
{
    LeftoverOfferGuard guard;
    const bool deleting = co_await confirm();
    if (deleting)
        co_await remove();
    else
        co_await keep();
}

CoFuture<void> deleteLeftoversThenSay(QPointer<QuranAudioDownloadController> controller, std::function<void()> deleted)
{
    if (!controller)
        co_return;
    co_await controller->deleteLeftoverRecordings();
    if (deleted)
        deleted();
}

} // namespace

QString LongAyahSeekHint::text()
{
    return QStringLiteral("اضغط مطوّلًا على ⏮ أو ⏭ للرجوع أو التقديم ١٠ ثوانٍ");
}

std::optional<AudioDuration> LongAyahSeekHint::heardAyahLength(const QuranAudioService& service)
{
    return service.heardAyahLength();
}

// The returns before the flag is set leave the decision open, so a later state can still qualify;
// an ayah of exactly kLongAyahUs is not long enough. Past them the run's one decision is spent,
// even with a null store or a hint already stored as shown.
bool LongAyahSeekHint::consider(const QuranAudioPlaybackState& state, std::optional<AudioDuration> heard,
                                PreferenceStore* store)
{
    if (longAyahHintFlag || state.status != QuranPlaybackStatus::playing
        || !(state.canStepBack || state.canStepForward))
        return false;
    if (!heard || heard->count() <= kLongAyahUs)
        return false;
    longAyahHintFlag = true;
    if (!store || store->getBool(kLongAyahHintKey).value_or(false))
        return false;
    store->setBool(kLongAyahHintKey, true);
    return true;
}

void LongAyahSeekHint::offer(const QuranAudioPlaybackState& state, std::optional<AudioDuration> heard,
                             QFuture<PreferenceStore*> store, QObject* context, std::function<void()> show)
{
    if (longAyahHintFlag || longAyahHintPending || state.status != QuranPlaybackStatus::playing
        || !(state.canStepBack || state.canStepForward) || !heard || heard->count() <= kLongAyahUs)
        return;
    if (store.isFinished()) {
        // A future that finished without a result, such as a cancelled one, is treated as a null
        // store.
        if (consider(state, heard, store.resultCount() > 0 ? store.result() : nullptr) && show)
            show();
        return;
    }
    // Deciding without the store would keep the hint silent for the run: wait for it.
    longAyahHintPending = true;
    // The continuation runs in the context's thread. If the context is destroyed first, the chain
    // is cancelled and onCanceled clears the pending flag, so a later state can offer again. The
    // state and heard length are judged as they were at the time of the call.
    store
        .then(context,
              [state, heard, show](PreferenceStore* ready) {
                  longAyahHintPending = false;
                  if (consider(state, heard, ready) && show)
                      show();
              })
        .onFailed([] { longAyahHintPending = false; })
        .onCanceled([] { longAyahHintPending = false; });
}

void LongAyahSeekHint::offerWhenDue(const QuranAudioService& service, const QuranAudioPlaybackState& state,
                                    QObject* context, std::function<void()> show)
{
    // Checked first, so that the ayah length and the store are requested only while the hint is
    // still possible.
    if (longAyahHintFlag || !state.ayahNumber || state.status != QuranPlaybackStatus::playing)
        return;
    offer(state, heardAyahLength(service), Preferences::ready(), context, std::move(show));
}

bool LongAyahSeekHint::shownThisRun()
{
    return longAyahHintFlag;
}

void LongAyahSeekHint::resetForTesting()
{
    longAyahHintFlag = false;
    longAyahHintPending = false;
}

bool LeftoverRecordingsOffer::open()
{
    return leftoverOfferFlag;
}

QFuture<void> LeftoverRecordingsOffer::run(std::function<QFuture<bool>()> confirm,
                                           std::function<QFuture<void>()> remove, std::function<QFuture<void>()> keep)
{
    if (leftoverOfferFlag)
        return doneFuture();
    // Raised before the coroutine starts, since steps that are already finished may let the offer
    // end, and clear the flag, before run returns.
    leftoverOfferFlag = true;
    return leftoverOfferBody(std::move(confirm), std::move(remove), std::move(keep)).future();
}

QFuture<void> maybeOfferLeftoverRecordingsCleanup(
    QuranAudioDownloadController* controller,
    std::function<QFuture<bool>(const QString& megabytes, const QString& reciter)> confirm,
    std::function<void()> deleted)
{
    if (LeftoverRecordingsOffer::open() || !controller || !controller->leftoverOffer() || !confirm)
        return doneFuture();
    // Copied, because the question can stay open while the controller changes or goes away.
    const LeftoverRecordings offer = *controller->leftoverOffer();
    QPointer<QuranAudioDownloadController> held(controller);
    return LeftoverRecordingsOffer::run(
        [confirm = std::move(confirm), offer] { return confirm(readerMegabytes(offer.bytes), offer.label); },
        [held, deleted = std::move(deleted)] { return deleteLeftoversThenSay(held, deleted).future(); },
        [held] {
            if (held)
                held->keepLeftoverRecordings();
            return doneFuture();
        });
}

} // namespace sq
