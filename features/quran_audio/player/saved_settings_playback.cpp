/*
 * Starts or resumes a surah with the repeat count and gap read from the settings. The public
 * functions read both values up front and pass them to a coroutine, so a settings change during
 * the start does not affect it. Resuming is tried first where asked for, then the repeated start,
 * then the plain one.
 */
#include "features/quran_audio/player/saved_settings_playback.h"

#include "core/async/co_future.h"
#include "core/registry/service_registry.h"
#include "core/settings/settings_controller.h"
#include "packages/quran_audio/quran_audio_error.h"
#include "packages/quran_audio/quran_audio_service.h"

#include <QtCore/QPointer>

namespace sq {

namespace {

const SettingsController* registeredSettings()
{
    return ServiceRegistry::global().tryFind<SettingsController>();
}

// The service is held in a QPointer because it may be destroyed while the coroutine is suspended.
// A count of 0 takes the plain start at once; any other value, -1 included, goes to playFromAyah
// with ayah 1.
CoFuture<void> playAsSavedBody(QPointer<QuranAudioService> service, int surah, int each, QuranRepeatGap gap)
{
    if (each == 0) {
        co_await service->playSurah(surah);
        co_return;
    }
    // C++ does not allow co_await inside a catch handler, so the handler only sets this flag and
    // the plain start is awaited after it.
    bool plain = false;
    try {
        co_await service->playFromAyah(surah, 1, each, gap);
    } catch (const QuranAudioException&) {
        plain = true;
    }
    if (plain && service)
        co_await service->playSurah(surah);
}

CoFuture<void> resumeOrPlayBody(QPointer<QuranAudioService> service, int surah, int each, QuranRepeatGap gap)
{
    const bool resumed = co_await service->resumeSurah(surah, each, gap);
    // A false result means nothing was resumed, so the surah is started afresh with the same count
    // and gap. An exception from resumeSurah skips this and reaches the caller.
    if (!resumed && service)
        co_await playAsSavedBody(service, surah, each, gap);
}

} // namespace

int savedEachAyahRepeat(const SettingsController* settings)
{
    return settings ? settings->audioRepeatCount() : 0;
}

QuranRepeatGap savedAyahRepeatGap(const SettingsController* settings)
{
    return settings ? settings->ayahRepeatGap() : QuranRepeatGap{};
}

int savedEachAyahRepeat()
{
    return savedEachAyahRepeat(registeredSettings());
}

QuranRepeatGap savedAyahRepeatGap()
{
    return savedAyahRepeatGap(registeredSettings());
}

QFuture<void> playSurahAsSaved(QuranAudioService& service, int surah, const SettingsController* settings)
{
    return playAsSavedBody(&service, surah, savedEachAyahRepeat(settings), savedAyahRepeatGap(settings)).future();
}

QFuture<void> playSurahAsSaved(QuranAudioService& service, int surah)
{
    return playSurahAsSaved(service, surah, registeredSettings());
}

QFuture<void> resumeOrPlaySurahAsSaved(QuranAudioService& service, int surah, const SettingsController* settings)
{
    return resumeOrPlayBody(&service, surah, savedEachAyahRepeat(settings), savedAyahRepeatGap(settings)).future();
}

QFuture<void> resumeOrPlaySurahAsSaved(QuranAudioService& service, int surah)
{
    return resumeOrPlaySurahAsSaved(service, surah, registeredSettings());
}

} // namespace sq
