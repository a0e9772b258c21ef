/*
 * Stands in for the download controller by keeping its facts in public fields that the port's
 * getters read back. Commands do no work: they append a line to a list and, where a future is due,
 * return one that is already finished. Selecting a voice is the exception, as it also changes the
 * selection. A test therefore moves the state itself, through the setters, which store first and
 * then emit the matching signal, so listeners read the new values. A free helper builds the states
 * to publish.
 */
#pragma once

// A scripted download controller for the reciter views' tests: the voices, the selection, the
// surah states and the queue's facts the test sets (each change notifies, as the controller
// does), and the commands recorded ("download 3", "downloadSurahs 2,5", "select id revoice").
// An unknown voice fails its selection, as the controller's does.

#include "core/async/co_future.h"
#include "features/quran_audio/reciters/reciter_downloads_port.h"
#include "packages/quran_audio/quran_audio_error.h"

#include <QtCore/QSet>
#include <QtCore/QStringList>

#include <functional>

namespace sq::testing {

// Writing a field directly changes the answer without a signal, which suits the set-up before a
// view is connected; the setters are for changes a view must notice.
class ScriptedReciterDownloads final : public ReciterDownloadsPort
{
public:
    // Only present() reads this: with it false, the voices and states are still answered as set.
    bool isPresent = true;
    QList<Recitation> voices;
    QString selected;
    QHash<int, SurahDownloadState> states;
    int queued = 0;
    bool paused = false;
    std::optional<QString> error;
    bool refreshingCatalog = false;
    std::optional<QString> catalogFailure;
    bool offline = false;
    QSet<QString> newVoices;
    // What refreshCatalog answers (a ready future by default).
    std::function<QFuture<void>()> catalogRefresh;
    mutable QStringList commands;

    bool present() const override { return isPresent; }
    QList<Recitation> recitations() const override { return voices; }
    QString selectedReciterId() const override { return selected; }
    QHash<int, SurahDownloadState> surahStates() const override { return states; }
    SurahDownloadState stateFor(int surah) const override
    {
        // Tests for the key first, because value() on a missing one would give a
        // default-constructed state rather than the default for this surah.
        return states.contains(surah) ? states.value(surah) : SurahDownloadState::defaultFor(surah);
    }
    int queueLength() const override { return queued; }
    bool downloadsPaused() const override { return paused; }
    std::optional<QString> errorText() const override { return error; }
    bool catalogRefreshing() const override { return refreshingCatalog; }
    std::optional<QString> catalogError() const override { return catalogFailure; }
    bool catalogOffline() const override { return offline; }
    bool isNewRecitation(const QString& id) const override { return newVoices.contains(id); }
    QFuture<void> refreshCatalog() override
    {
        // Recorded before catalogRefresh runs, so the command is listed even when that function
        // returns a failed or pending future. The catalogue's flags stay as they were until
        // setCatalog.
        commands << QStringLiteral("refreshCatalog");
        return catalogRefresh ? catalogRefresh() : QtFuture::makeReadyFuture();
    }
    // All three facts are stored before the single signal, so no listener sees a mix of old and
    // new.
    void setCatalog(bool refreshing, std::optional<QString> failure, bool isOffline)
    {
        refreshingCatalog = refreshing;
        catalogFailure = std::move(failure);
        offline = isOffline;
        emit catalogChanged();
    }

    QFuture<void> selectReciter(const QString& id, bool revoice) override
    {
        // Noted ahead of the check, so a refused selection still leaves its line, such as "select
        // x quiet".
        commands << QStringLiteral("select %1 %2").arg(id, revoice ? QStringLiteral("revoice") : QStringLiteral("quiet"));
        // The failure travels in the future instead of being thrown here; the selection stays and
        // no signal goes out.
        if (!recitationOf(id))
            return failedFuture(QuranAudioException(QStringLiteral("Unsupported Quran reciter: ") + id));
        // Choosing the current voice again is recorded and succeeds, but emits nothing.
        if (selected != id) {
            selected = id;
            emit selectionChanged();
        }
        return QtFuture::makeReadyFuture();
    }
    // This command and the others that return record(...) leave the states untouched; a test plays
    // the outcome with setState.
    QFuture<void> refreshAll() override { return record(QStringLiteral("refreshAll")); }
    QFuture<void> refreshOne(int surah) override { return record(QStringLiteral("refresh %1").arg(surah)); }
    QFuture<void> downloadSurah(int surah) override { return record(QStringLiteral("download %1").arg(surah)); }
    QFuture<void> downloadSurahs(const QList<int>& surahs) override
    {
        // The order of the list is kept, and an empty one leaves "downloadSurahs " with its
        // trailing space.
        QStringList numbers;
        for (int s : surahs)
            numbers << QString::number(s);
        return record(QStringLiteral("downloadSurahs ") + numbers.join(u','));
    }
    QFuture<void> downloadAllSurahs() override { return record(QStringLiteral("downloadAll")); }
    QFuture<void> repairSurah(int surah) override { return record(QStringLiteral("repair %1").arg(surah)); }
    QFuture<void> deleteSurah(int surah) override { return record(QStringLiteral("delete %1").arg(surah)); }
    void cancelSurah(int surah) override { commands << QStringLiteral("cancel %1").arg(surah); }
    void pauseDownloads() override { commands << QStringLiteral("pause"); }
    void resumeDownloads() override { commands << QStringLiteral("resume"); }
    void stopDownloads() override { commands << QStringLiteral("stop"); }

    // Publishes a surah's state (or drops it), as the controller's map does.
    void setState(const SurahDownloadState& state)
    {
        // Keyed by the state's own surah number, so a second state for surah 3 replaces the first.
        states.insert(state.surah, state);
        emit statesChanged();
    }
    void dropState(int surah)
    {
        // Afterwards stateFor answers the default again. The signal goes out even if the surah had
        // no state.
        states.remove(surah);
        emit statesChanged();
    }
    void setVoices(const QList<Recitation>& list)
    {
        voices = list;
        emit recitationsChanged();
    }
    // Leaving the message out clears an earlier error: setQueue(2, false) after a failure resets
    // errorText to nothing.
    void setQueue(int length, bool isPaused, std::optional<QString> message = std::nullopt)
    {
        queued = length;
        paused = isPaused;
        error = std::move(message);
        emit queueChanged();
    }

private:
    QFuture<void> record(const QString& command)
    {
        commands << command;
        return QtFuture::makeReadyFuture();
    }
};

// A surah's state in one line: the status, the health, the timings, progress and total.
inline SurahDownloadState surahState(int surah, SurahDownloadStatus status,
                                     QuranAudioCacheHealth health = QuranAudioCacheHealth::missing,
                                     TimingDownloadStatus timing = TimingDownloadStatus::missing, double progress = 0,
                                     std::optional<qint64> total = std::nullopt, bool update = false,
                                     std::optional<QString> error = std::nullopt)
{
    // Starts from the surah's default so that fields without a parameter keep valid values. The
    // parameters overwrite theirs even when omitted: surahState(3, status) sets progress 0, no
    // total and no error, and without a total a SurahStateCell reports itself indeterminate.
    SurahDownloadState s = SurahDownloadState::defaultFor(surah);
    s.status = status;
    s.cacheHealth = health;
    s.timingStatus = timing;
    s.progress = progress;
    s.totalBytes = total;
    s.updateAvailable = update;
    s.error = std::move(error);
    return s;
}

} // namespace sq::testing
