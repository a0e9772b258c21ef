/*
 * Builds what the recitation downloads sheet shows: one row per surah, 1 to 114, from the download
 * controller's state, with names taken from the Quran controller. Nothing is cached, so the rows
 * and the reciter's name are read from the controllers afresh on each call. A change in the
 * download controller, or a swap of either controller, comes out as the one changed signal, which
 * makes QML read the properties again. Both controllers are held weakly: without the first the
 * list is empty, without the second a row shows its number as name.
 */
#include "features/quran/reader/stand_ins/downloads_sheet_model.h"

#include "core/numerals/numerals.h"
#include "core/platform/debug_log.h"
#include "core/platform/error.h"
#include "features/quran/controller/quran_controller.h"
#include "features/quran_audio/downloads/quran_audio_download_controller.h"

#include <QtCore/QVariantMap>

#include <cmath>

namespace sq {

QuranAudioDownloadsSheetModel::QuranAudioDownloadsSheetModel(QObject* parent)
    : QObject(parent)
{
}

void QuranAudioDownloadsSheetModel::setDownloads(QuranAudioDownloadController* downloads)
{
    if (downloads == m_downloads)
        return;
    // The old controller's links go first; otherwise it would still trigger changed after being
    // replaced.
    for (const auto& c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_downloads = downloads;
    if (m_downloads) {
        // Any of these can alter a row or the reciter's name, so all lead to the same changed
        // signal.
        for (auto signal : {&QuranAudioDownloadController::surahStatesChanged,
                            &QuranAudioDownloadController::selectedReciterIdChanged,
                            &QuranAudioDownloadController::recitationsChanged, &QuranAudioDownloadController::queueChanged})
            m_connections << connect(m_downloads, signal, this, &QuranAudioDownloadsSheetModel::changed);
    }
    emit changed();
}

void QuranAudioDownloadsSheetModel::setController(QuranController* controller)
{
    if (controller == m_controller)
        return;
    m_controller = controller;
    emit changed();
}

QString QuranAudioDownloadsSheetModel::reciterName() const
{
    if (!m_downloads)
        return {};
    // A reciter without an Arabic name, or an id not found in the list, shows the raw id.
    const QString id = m_downloads->selectedReciterId();
    for (const Recitation& r : m_downloads->recitations()) {
        if (r.id == id)
            return r.arabicName.value_or(r.id);
    }
    return id;
}

QString QuranAudioDownloadsSheetModel::statusText(const SurahDownloadState& state)
{
    // Broken files win over the status: a surah marked downloaded whose local audio counts as
    // broken shows the corrupt or incomplete message, not "منزّلة".
    if (state.hasBrokenLocalAudio())
        return state.cacheHealth == QuranAudioCacheHealth::corrupt ? download_messages::kCorruptFile
                                                                    : download_messages::kIncompleteDownload;
    switch (state.status) {
    case SurahDownloadStatus::notDownloaded:
        return QStringLiteral("غير منزّلة");
    case SurahDownloadStatus::queued:
        return QStringLiteral("في الانتظار");
    case SurahDownloadStatus::downloading:
        // Progress is a fraction: 0.426 gives 42.6, rounded to 43, whose digits then go through
        // formatNumerals.
        return QStringLiteral("جارٍ التنزيل ") + formatNumerals(QString::number(int(std::round(state.progress * 100))))
             + QStringLiteral("٪");
    case SurahDownloadStatus::verifying:
        return QStringLiteral("جارٍ التحقق");
    case SurahDownloadStatus::downloaded:
        return QStringLiteral("منزّلة");
    case SurahDownloadStatus::failed:
        return state.error.value_or(QStringLiteral("تعذّر التنزيل"));
    case SurahDownloadStatus::paused:
        return QStringLiteral("متوقفة");
    }
    return {};
}

QVariantList QuranAudioDownloadsSheetModel::rows() const
{
    QVariantList rows;
    if (!m_downloads)
        return rows;
    // Filled once per call, so the loop below need not search the surah list 114 times.
    QHash<int, QString> names;
    if (m_controller) {
        for (const SurahModel& s : m_controller->surahs())
            names.insert(s.num, s.nameAr);
    }
    for (int surah = 1; surah <= 114; ++surah) {
        const SurahDownloadState state = m_downloads->stateFor(surah);
        const bool running = state.status == SurahDownloadStatus::queued
                          || state.status == SurahDownloadStatus::downloading
                          || state.status == SurahDownloadStatus::verifying;
        // A running surah can be cancelled but not downloaded. One at rest can be downloaded
        // unless it is complete, intact and current: downloaded with updateAvailable set still
        // offers the button, downloaded and sound does not.
        rows.append(QVariantMap{
            {QStringLiteral("surah"), surah},
            {QStringLiteral("name"), names.value(surah, formatNumerals(QString::number(surah)))},
            {QStringLiteral("status"), statusText(state)},
            {QStringLiteral("progress"), state.progress},
            {QStringLiteral("canPlay"), state.canPlaySurah()},
            {QStringLiteral("canDownload"), !running && (state.status != SurahDownloadStatus::downloaded
                                                         || state.hasBrokenLocalAudio() || state.updateAvailable)},
            {QStringLiteral("canCancel"), running},
        });
    }
    return rows;
}

void QuranAudioDownloadsSheetModel::download(int surah)
{
    if (!m_downloads)
        return;
    // A failure is only logged; nothing is returned to the QML caller.
    m_downloads->downloadSurah(surah).onFailed([](const std::exception& error) {
        debugLog(QStringLiteral("[MushafReader] "), QStringLiteral("download: %1").arg(QString::fromUtf8(error.what())));
    });
}

void QuranAudioDownloadsSheetModel::cancel(int surah)
{
    if (m_downloads)
        m_downloads->cancelSurah(surah);
}

} // namespace sq
