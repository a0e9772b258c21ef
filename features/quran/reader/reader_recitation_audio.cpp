/*
 * Passes the reader's recitation commands to the engine and the download controller, which are
 * found in the service registry at the moment of the call and not kept. What a missing service
 * gives depends on the call: playback commands mostly fail through their future, questions answer
 * with a default, none or false, and download commands finish as if done. The signals work
 * differently, as attach() ties them to the services registered at that time, so one registered
 * later is heard only after another attach().
 */
#include "features/quran/reader/reader_recitation_audio.h"

#include "core/async/co_future.h"
#include "core/registry/service_registry.h"
#include "features/quran_audio/player/listening_hints.h"
#include "features/quran_audio/player/saved_settings_playback.h"
#include "packages/quran_audio/quran_audio_error.h"
#include "packages/quran_audio/quran_audio_service.h"

namespace sq {

namespace {

// Null when no engine is registered, so test the pointer before use and look it up afresh for the
// next call.
QuranAudioService* registeredPlayer()
{
    return ServiceRegistry::global().tryFind<QuranAudioService>();
}

QuranAudioDownloadController* registeredDownloads()
{
    return ServiceRegistry::global().tryFind<QuranAudioDownloadController>();
}

// A command asked of an engine that has gone meanwhile.
QFuture<void> noPlayer()
{
    // The failure travels in the future and is not thrown here, so callers handle it where they
    // handle the engine's own failures.
    return failedFuture(QuranAudioException(QStringLiteral("no recitation player")));
}

} // namespace

// Relays the services' signals as this object's own. Qt::UniqueConnection keeps a repeated
// attach() from connecting the same service twice, which would send every change twice.
void RegistryRecitationAudio::attach()
{
    if (QuranAudioService* player = registeredPlayer())
        connect(player, &QuranAudioService::stateChanged, this, &ReaderRecitationAudio::playbackChanged,
                Qt::UniqueConnection);
    if (QuranAudioDownloadController* downloads = registeredDownloads())
        connect(downloads, &QuranAudioDownloadController::leftoverOfferChanged, this,
                &ReaderRecitationAudio::leftoversChanged, Qt::UniqueConnection);
}

bool RegistryRecitationAudio::hasPlayer() const
{
    return registeredPlayer() != nullptr;
}

QuranAudioPlaybackState RegistryRecitationAudio::playback() const
{
    QuranAudioService* player = registeredPlayer();
    return player ? player->currentState() : QuranAudioPlaybackState();
}

QFuture<void> RegistryRecitationAudio::pause()
{
    QuranAudioService* player = registeredPlayer();
    return player ? player->pause() : noPlayer();
}

// Without an engine this is a ready "none", the same answer as a step that lands nowhere, and not
// a failure as with pause().
QFuture<std::optional<QuranStepPlace>> RegistryRecitationAudio::stepAyah(int delta)
{
    QuranAudioService* player = registeredPlayer();
    return player ? player->stepAyah(delta) : QtFuture::makeReadyFuture(std::optional<QuranStepPlace>());
}

QFuture<void> RegistryRecitationAudio::resume()
{
    QuranAudioService* player = registeredPlayer();
    return player ? player->resume() : noPlayer();
}

// Without an engine the answer is false, not a failure, so a caller needs no error handling for
// that case.
QFuture<bool> RegistryRecitationAudio::resumeSurah(int surah, int eachAyah, QuranRepeatGap gap)
{
    QuranAudioService* player = registeredPlayer();
    return player ? player->resumeSurah(surah, eachAyah, gap) : QtFuture::makeReadyFuture(false);
}

QFuture<void> RegistryRecitationAudio::setReciter(const QString& id)
{
    QuranAudioService* player = registeredPlayer();
    return player ? player->setReciter(id) : noPlayer();
}

QFuture<void> RegistryRecitationAudio::playSurah(int surah)
{
    QuranAudioService* player = registeredPlayer();
    return player ? player->playSurah(surah) : noPlayer();
}

QFuture<void> RegistryRecitationAudio::playAyah(int surah, int ayah)
{
    QuranAudioService* player = registeredPlayer();
    return player ? player->playAyah(surah, ayah) : noPlayer();
}

QFuture<void> RegistryRecitationAudio::repeatAyah(int surah, int ayah, int count, QuranRepeatGap gap)
{
    QuranAudioService* player = registeredPlayer();
    return player ? player->repeatAyah(surah, ayah, count, gap) : noPlayer();
}

QFuture<void> RegistryRecitationAudio::playFromAyah(int surah, int ayah, int eachAyah, QuranRepeatGap gap)
{
    QuranAudioService* player = registeredPlayer();
    return player ? player->playFromAyah(surah, ayah, eachAyah, gap) : noPlayer();
}

// The sq:: is needed: inside this method the bare name finds the member, which hides the free
// function that takes the player.
QFuture<void> RegistryRecitationAudio::playSurahAsSaved(int surah)
{
    QuranAudioService* player = registeredPlayer();
    return player ? sq::playSurahAsSaved(*player, surah) : noPlayer();
}

QFuture<void> RegistryRecitationAudio::resumeOrPlaySurahAsSaved(int surah)
{
    QuranAudioService* player = registeredPlayer();
    return player ? sq::resumeOrPlaySurahAsSaved(*player, surah) : noPlayer();
}

// Needs no engine, as the value comes from the saved settings. Without sq:: the method would call
// itself without end; the same holds for the gap below.
int RegistryRecitationAudio::savedEachAyahRepeat() const
{
    return sq::savedEachAyahRepeat();
}

QuranRepeatGap RegistryRecitationAudio::savedAyahRepeatGap() const
{
    return sq::savedAyahRepeatGap();
}

// None stands both for a missing engine and for an engine with nothing to offer; hasPlayer() tells
// them apart.
std::optional<QuranResumeOffer> RegistryRecitationAudio::resumeOffer() const
{
    QuranAudioService* player = registeredPlayer();
    return player ? player->resumeOffer() : std::nullopt;
}

// Without an engine `show` is dropped and does not run, so nothing may depend on it being called.
void RegistryRecitationAudio::offerLongAyahHint(const QuranAudioPlaybackState& state, QObject* context,
                                                std::function<void()> show)
{
    if (QuranAudioService* player = registeredPlayer())
        LongAyahSeekHint::offerWhenDue(*player, state, context, std::move(show));
}

bool RegistryRecitationAudio::hasDownloads() const
{
    return registeredDownloads() != nullptr;
}

QString RegistryRecitationAudio::selectedReciter() const
{
    QuranAudioDownloadController* downloads = registeredDownloads();
    return downloads ? downloads->selectedReciterId() : QString();
}

// A missing controller counts as done, so a chain waiting on the refresh goes on and then reads
// the default from stateFor().
QFuture<void> RegistryRecitationAudio::refreshOne(int surah)
{
    QuranAudioDownloadController* downloads = registeredDownloads();
    return downloads ? downloads->refreshOne(surah) : doneFuture();
}

// The default is built for the surah asked about, so callers get a usable state without checking
// for a controller.
SurahDownloadState RegistryRecitationAudio::stateFor(int surah) const
{
    QuranAudioDownloadController* downloads = registeredDownloads();
    return downloads ? downloads->stateFor(surah) : SurahDownloadState::defaultFor(surah);
}

// Finishes at once when there is no controller, so a finished future alone does not show that the
// surah was downloaded; ask hasDownloads() first or stateFor() afterwards.
QFuture<void> RegistryRecitationAudio::downloadSurah(int surah)
{
    QuranAudioDownloadController* downloads = registeredDownloads();
    return downloads ? downloads->downloadSurah(surah) : doneFuture();
}

std::optional<LeftoverRecordings> RegistryRecitationAudio::leftovers() const
{
    QuranAudioDownloadController* downloads = registeredDownloads();
    return downloads ? downloads->leftoverOffer() : std::nullopt;
}

} // namespace sq
