/*
 * Sits between the QML view and a QuranAudioDownloadController: reads turn the controller's state
 * into lists and maps of plain values, and commands are handed on to it. No download state is
 * cached here, so a read asks the controller again, and the single changed signal tells QML when
 * to do so. Reads and commands get their target from controller(), which looks in the service
 * registry at most once. In test mode startGallery drives the same controller from environment
 * variables, while logChange writes its state out as text.
 */
#include "features/quran_audio/audio_downloads_panel.h"

#include "core/async/when_finished.h"
#include "core/platform/debug_log.h"
#include "core/platform/test_mode.h"
#include "core/registry/service_registry.h"
#include "features/quran_audio/downloads/quran_audio_download_controller.h"

#include <QtCore/QTimer>

namespace sq {

AudioDownloadsPanel::AudioDownloadsPanel(QObject* parent)
    : QObject(parent)
{
}

// Replaces the controller and announces it even when the new one is null, so that bound views drop
// the old rows. A null given here also counts as an answer: controller() will not search the
// registry afterwards.
void AudioDownloadsPanel::setController(QuranAudioDownloadController* controller)
{
    // Drops every connection from the old controller to this panel. Otherwise a replaced
    // controller would go on triggering changed, and setting the same one twice would double each
    // notification.
    if (m_controller)
        disconnect(m_controller, nullptr, this, nullptr);
    m_controller = controller;
    // Must be set before changed is emitted: a binding that reads rows() during the signal calls
    // controller(), which would start another registry lookup while the flag was still false.
    m_looked = true;
    if (controller) {
        // The signals can share one loop because their member pointers have the same type, which
        // the braced list needs for deduction. A signal with other parameters has to be connected
        // separately.
        for (auto signal : {&QuranAudioDownloadController::surahStatesChanged, &QuranAudioDownloadController::queueChanged,
                            &QuranAudioDownloadController::catalogChanged,
                            &QuranAudioDownloadController::selectedReciterIdChanged,
                            &QuranAudioDownloadController::leftoverOfferChanged})
            connect(controller, signal, this, &AudioDownloadsPanel::changed);
    }
    emit changed();
}

// The lookup happens once, even if it finds nothing; a controller registered later has to be given
// through setController. The result can also turn null later, since the QPointer clears itself
// when the controller is destroyed, so callers check it at each use.
QuranAudioDownloadController* AudioDownloadsPanel::controller()
{
    if (!m_looked)
        setController(ServiceRegistry::global().tryFind<QuranAudioDownloadController>());
    return m_controller;
}

// Builds the list anew on each read, with surah n at index n - 1. Surahs that were not downloaded
// are included, so the list has either 114 entries or, without a controller, none.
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

// Optional texts become empty strings, so QML sees the same keys and types whenever there is a
// controller. Without one the map has no keys at all.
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
    // Stays an empty map when there is no offer; the "leftover" key itself is still present in the
    // result.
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

// Like the commands below, this does nothing when there is no controller. It reports no result:
// the effect shows up through the controller's signals, which lead to changed. The surah number is
// passed on without a range check.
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

// Expects to be called once, after the controller is available: without one it returns before
// anything is scheduled. The download request waits for the controller's start-up, whereas the
// delayed delete or repair counts its time from this call.
void AudioDownloadsPanel::startGallery(int surah)
{
    QuranAudioDownloadController* c = controller();
    if (!isTestMode() || !c)
        return;
    if (qEnvironmentVariableIntValue("SQ_GALLERY_DOWNLOADS_LOG") > 0) {
        // The extra call after connecting writes the starting state, so the log does not begin
        // with the first change.
        connect(this, &AudioDownloadsPanel::changed, this, &AudioDownloadsPanel::logChange);
        logChange();
    }
    // The controller is fetched again inside the callback rather than captured, because it may
    // have been destroyed or replaced before start-up ended. The bool in the future is not looked
    // at, so the steps run whatever it says.
    whenFinished(this, c->bootstrapped(), [](AudioDownloadsPanel& self, QFuture<bool>) {
        QuranAudioDownloadController* controller = self.controller();
        if (!controller)
            return;
        QList<int> asked;
        // Entries that are not numbers convert to 0 and fall out with the range check. For example
        // "2, 115,x,7" asks for 2 and 7: the blank is trimmed, 115 is too large and x becomes 0.
        // Repeated numbers are kept.
        for (const QString& part : qEnvironmentVariable("SQ_GALLERY_DOWNLOAD").split(u',', Qt::SkipEmptyParts))
            if (const int number = part.trimmed().toInt(); number >= 1 && number <= 114)
                asked << number;
        if (!asked.isEmpty())
            controller->downloadSurahs(asked);
        // Comes after the request, so the surahs asked for above have been handed over before the
        // queue is resumed.
        if (qEnvironmentVariableIntValue("SQ_GALLERY_DOWNLOADS_RESUME") > 0)
            controller->resumeDownloads();
    });
    const QString action = qEnvironmentVariable("SQ_GALLERY_DOWNLOAD_ACTION");
    if (action == QLatin1String("delete") || action == QLatin1String("repair")) {
        bool given = false;
        // The flag tells a variable that is unset or not an integer, which gives 3000 ms, from an
        // explicit 0, which is used as it is.
        const int after = qEnvironmentVariableIntValue("SQ_GALLERY_DOWNLOAD_ACTION_AFTER_MS", &given);
        // Having the panel as the timer's context means the callback is dropped if the panel is
        // destroyed first. The action and surah are captured by value because this call has long
        // returned by then.
        QTimer::singleShot(given ? after : 3000, this, [this, action, surah] {
            debugLog(u"downloads: ", action + QStringLiteral(" surah %1").arg(surah));
            if (action == QLatin1String("delete"))
                remove(surah);
            else
                repair(surah);
        });
    }
}

// Composes one line for the whole state and compares it with the last one written. Surahs that are
// not downloaded are left out to keep the line short.
void AudioDownloadsPanel::logChange()
{
    QuranAudioDownloadController* c = controller();
    if (!c)
        return;
    QStringList surahs;
    for (int surah = 1; surah <= 114; ++surah) {
        const SurahDownloadState s = c->stateFor(surah);
        if (s.status == SurahDownloadStatus::notDownloaded)
            continue;
        QString line = QString::number(surah) + u' ' + surahDownloadStatusName(s.status);
        // The percentage is rounded to a whole number, so 0.426 is written as 43%. Smaller
        // movements leave the text unchanged, which is what lets the comparison below suppress
        // them.
        if (s.status == SurahDownloadStatus::downloading || s.status == SurahDownloadStatus::paused)
            line += QStringLiteral(" %1%").arg(qRound(s.progress * 100));
        line += u'/' + timingDownloadStatusName(s.timingStatus);
        surahs << line;
    }
    const QString text = QStringLiteral("voice %1, queue %2%3%4, catalogue%5%6%7; %8")
                             .arg(c->selectedReciterId())
                             .arg(c->queueLength())
                             .arg(c->downloadsPaused() ? QStringLiteral(" paused") : QString())
                             .arg(c->pauseMessage() ? QStringLiteral(" «") + *c->pauseMessage() + QStringLiteral("»") : QString())
                             .arg(c->catalogRefreshing() ? QStringLiteral(" refreshing") : QString())
                             .arg(c->catalogOffline() ? QStringLiteral(" offline") : QString())
                             .arg(c->catalogError() ? QStringLiteral(" «") + *c->catalogError() + QStringLiteral("»") : QString())
                             .arg(surahs.join(QStringLiteral(", ")));
    // Progress moves every 150 ms: one line per change of what it says.
    if (text == m_lastLogged)
        return;
    m_lastLogged = text;
    debugLog(u"downloads: ", text);
}

} // namespace sq
