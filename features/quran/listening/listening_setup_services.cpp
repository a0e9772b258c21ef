/*
 * Carries the set-up sheet's port calls to the reader controller, the recitation engine, the
 * download controller and the source provider. Calls are forwarded as they stand, except for two
 * of the reader's, whose results are reshaped into the sheet's own small structs when their
 * futures finish. Nothing is cached here, so each call asks the real object anew, and failures
 * travel on in the returned futures.
 */
#include "features/quran/listening/listening_setup_services.h"

#include "features/quran/controller/quran_controller.h"
#include "features/quran_audio/downloads/quran_audio_download_controller.h"
#include "packages/quran_audio/quran_audio_source_provider.h"

namespace sq {

namespace {

// An ayah that runs over from an earlier page keeps that page as its first. pageRecitationRanges()
// compares this with the page asked for to tell the ayahs that begin there from those that only
// continue.
QList<PageAyahEntry> entriesOf(const QList<LibyanAyahRegion>& regions)
{
    QList<PageAyahEntry> entries;
    entries.reserve(regions.size());
    for (const LibyanAyahRegion& region : regions)
        entries << PageAyahEntry{region.ayah, region.startPage(), region.surah};
    return entries;
}

// An opening that was not found stays none, which the caller must test before using the place.
std::optional<AyahPlace> placeOf(const std::optional<ThumnOpeningLocation>& location)
{
    if (!location)
        return std::nullopt;
    return AyahPlace{location->surah, location->ayah};
}

} // namespace

QList<SurahModel> ControllerListeningQuran::surahs() const
{
    return m_controller.surahs();
}

int ControllerListeningQuran::currentPage() const
{
    return m_controller.currentPage();
}

int ControllerListeningQuran::currentSurah() const
{
    // The surah comes from the controller's display surah, not from the page; the host refreshes
    // the session when that value changes.
    return m_controller.displaySurah();
}

QFuture<QList<PageAyahEntry>> ControllerListeningQuran::ayahsOnPage(int page)
{
    // The conversion runs only on success; a failed listing skips it and reaches the waiting
    // caller as an exception. It works on its argument alone, so it does not matter which thread
    // finishes the future.
    return m_controller.listAyahsOnPage(page).then(&entriesOf);
}

QFuture<QList<JuzStartRow>> ControllerListeningQuran::juzStarts()
{
    return m_controller.getJuzStarts();
}

QList<ThumunModel> ControllerListeningQuran::thumuns() const
{
    return m_controller.allThumuns();
}

QList<ThumunModel> ControllerListeningQuran::firstThumnPerJuz() const
{
    return m_controller.firstThumnPerJuz();
}

QList<ThumunModel> ControllerListeningQuran::firstThumnPerHizb() const
{
    return m_controller.firstThumnPerHizb();
}

QFuture<std::optional<AyahPlace>> ControllerListeningQuran::thumnOpening(const ThumunModel& thumn)
{
    // The thumn is resolved by the controller, and only the surah and ayah of the location are
    // passed on.
    return m_controller.resolveThumnOpeningLocation(thumn).then(
        [](const std::optional<ThumnOpeningLocation>& location) { return placeOf(location); });
}

QuranAudioPlaybackState ServiceListeningEngine::playbackState() const
{
    return m_service.currentState();
}

QFuture<void> ServiceListeningEngine::setReciter(const QString& id)
{
    return m_service.setReciter(id);
}

QFuture<void> ServiceListeningEngine::setPlaybackSpeed(double speed)
{
    return m_service.setPlaybackSpeed(speed);
}

QFuture<void> ServiceListeningEngine::playSurah(int surah)
{
    return m_service.playSurah(surah);
}

void ServiceListeningEngine::setRepeatMode(QuranRepeatMode mode)
{
    m_service.setRepeatMode(mode);
}

QFuture<void> ServiceListeningEngine::playAyahRanges(const QList<QuranAudioRange>& ranges,
                                                     const QuranPassageOptions& options)
{
    return m_service.playAyahRanges(ranges, options);
}

QString ControllerListeningDownloads::selectedReciterId() const
{
    return m_controller.selectedReciterId();
}

QList<Recitation> ControllerListeningDownloads::recitations() const
{
    return m_controller.recitations();
}

std::optional<Recitation> ControllerListeningDownloads::recitationOrNull(const QString& id) const
{
    // Catalogue questions about a voice go to the source provider, while the selection, the list
    // and the download states come from the controller.
    return m_sources.recitationOrNull(id);
}

bool ControllerListeningDownloads::isNewRecitation(const QString& id) const
{
    return m_sources.isNewRecitation(id);
}

QFuture<void> ControllerListeningDownloads::refreshOne(int surah)
{
    return m_controller.refreshOne(surah);
}

SurahDownloadState ControllerListeningDownloads::stateFor(int surah) const
{
    return m_controller.stateFor(surah);
}

QFuture<void> ControllerListeningDownloads::selectReciter(const QString& id)
{
    return m_controller.selectReciter(id);
}

} // namespace sq
