#include "features/quran_audio/audio_downloads_panel.h"

#include "core/registry/service_registry.h"
#include "features/quran_audio/downloads/quran_audio_download_controller.h"

namespace sq {

AudioDownloadsPanel::AudioDownloadsPanel(QObject* parent)
    : QObject(parent)
{
}

void AudioDownloadsPanel::setController(QuranAudioDownloadController* controller)
{
    if (m_controller)
        disconnect(m_controller, nullptr, this, nullptr);
    m_controller = controller;
    m_looked = true;
    if (controller) {
        for (auto signal : {&QuranAudioDownloadController::surahStatesChanged, &QuranAudioDownloadController::queueChanged,
                            &QuranAudioDownloadController::catalogChanged,
                            &QuranAudioDownloadController::selectedReciterIdChanged,
                            &QuranAudioDownloadController::leftoverOfferChanged})
            connect(controller, signal, this, &AudioDownloadsPanel::changed);
    }
    emit changed();
}

QuranAudioDownloadController* AudioDownloadsPanel::controller()
{
    if (!m_looked)
        setController(ServiceRegistry::global().tryFind<QuranAudioDownloadController>());
    return m_controller;
}

QVariantList AudioDownloadsPanel::rows()
{
    QVariantList out;
    QuranAudioDownloadController* c = controller();
    if (!c)
        return out;
    for (int surah = 1; surah <= 114; ++surah) {
        const SurahDownloadState s = c->stateFor(surah);
        out.append(QVariantMap{{QStringLiteral("surah"), surah},
                               {QStringLiteral("status"), surahDownloadStatusName(s.status)},
                               {QStringLiteral("progress"), s.progress},
                               {QStringLiteral("bytes"), s.bytes},
                               {QStringLiteral("totalBytes"), s.totalBytes.value_or(0)},
                               {QStringLiteral("timing"), timingDownloadStatusName(s.timingStatus)},
                               {QStringLiteral("update"), s.updateAvailable},
                               {QStringLiteral("error"), s.error.value_or(QString())},
                               {QStringLiteral("pending"), s.isPending()}});
    }
    return out;
}

QVariantMap AudioDownloadsPanel::queue()
{
    QuranAudioDownloadController* c = controller();
    if (!c)
        return {};
    return {{QStringLiteral("length"), c->queueLength()},
            {QStringLiteral("active"), c->downloadsActive()},
            {QStringLiteral("paused"), c->downloadsPaused()},
            {QStringLiteral("message"), c->pauseMessage().value_or(QString())},
            {QStringLiteral("running"), c->runningKey().value_or(QString())}};
}

QVariantMap AudioDownloadsPanel::catalog()
{
    QuranAudioDownloadController* c = controller();
    if (!c)
        return {};
    QVariantMap leftover;
    if (const auto offer = c->leftoverOffer())
        leftover = {{QStringLiteral("reciterId"), offer->reciterId},
                    {QStringLiteral("label"), offer->label},
                    {QStringLiteral("bytes"), offer->bytes}};
    return {{QStringLiteral("selected"), c->selectedReciterId()},
            {QStringLiteral("refreshing"), c->catalogRefreshing()},
            {QStringLiteral("offline"), c->catalogOffline()},
            {QStringLiteral("error"), c->catalogError().value_or(QString())},
            {QStringLiteral("leftover"), leftover}};
}

void AudioDownloadsPanel::download(int surah)
{
    if (auto* c = controller())
        c->downloadSurah(surah);
}

void AudioDownloadsPanel::cancel(int surah)
{
    if (auto* c = controller())
        c->cancelSurah(surah);
}

void AudioDownloadsPanel::remove(int surah)
{
    if (auto* c = controller())
        c->deleteSurah(surah);
}

void AudioDownloadsPanel::repair(int surah)
{
    if (auto* c = controller())
        c->repairSurah(surah);
}

void AudioDownloadsPanel::downloadAll()
{
    if (auto* c = controller())
        c->downloadAllSurahs();
}

void AudioDownloadsPanel::pause()
{
    if (auto* c = controller())
        c->pauseDownloads();
}

void AudioDownloadsPanel::resume()
{
    if (auto* c = controller())
        c->resumeDownloads();
}

void AudioDownloadsPanel::stop()
{
    if (auto* c = controller())
        c->stopDownloads();
}

void AudioDownloadsPanel::refreshCatalog()
{
    if (auto* c = controller())
        c->refreshCatalog();
}

void AudioDownloadsPanel::select(const QString& id)
{
    if (auto* c = controller())
        c->selectReciter(id);
}

void AudioDownloadsPanel::keepLeftover()
{
    if (auto* c = controller())
        c->keepLeftoverRecordings();
}

void AudioDownloadsPanel::deleteLeftover()
{
    if (auto* c = controller())
        c->deleteLeftoverRecordings();
}

} // namespace sq
