/*
 * Carries out the play button, the downloads sheet's play and the recitation checks as chains of
 * awaited steps, each started only after the last has answered. The public calls start a coroutine
 * body and return its future. The bodies share m_life, which ends with this object, and a toast
 * helper that falls silent once the screen is unmounted. Play paths refresh the download state
 * where there are downloads, set the reciter, and only then start sound. Check paths ask a fresh
 * builder for a portion and meet in beginWhenFound, while the surah names are kept in one memo.
 */
#include "features/quran/reader/reader_recitation_commands.h"

#include "core/async/on_ui_thread.h"
#include "features/quran/reader/reader_recitation_audio.h"
#include "features/tasmee/tasmee_portion_builder.h"
#include "packages/quran_audio/quran_audio_error.h"

// The geometry, the text database and the download controller may answer from a worker: each
// step waits through onUiThread, so the commands go on (and toast) on this thread.

namespace sq {

namespace {

// The Quran has 114 surahs, so 1 and 114 pass, while 0, which stands for no page surah when that
// port is empty, does not.
bool isSurahNumber(int surah)
{
    return surah >= 1 && surah <= 114;
}

// Tells a cancelled wait from a real failure, so that callers show no toast for the first. The
// pointer must not be null, because rethrowing a null one is undefined; the callers test it
// beforehand.
bool wasDropped(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const FutureCanceled&) {
        return true;
    } catch (...) {
        return false;
    }
}

// The returned function shares ownership of the table, so it keeps working after the commands
// object is gone. A null table, like a number that is not in it, gives an empty name.
ReaderRecitationCommands::SurahNames lookupIn(std::shared_ptr<const QHash<int, QString>> names)
{
    return [names = std::move(names)](int surah) { return names ? names->value(surah) : QString(); };
}

} // namespace

ReaderRecitationCommands::ReaderRecitationCommands(ReaderRecitationAudio& audio, Ports ports, QObject* parent)
    : QObject(parent)
    , m_audio(audio)
    , m_ports(std::move(ports))
{
}

// The lifetime ends before any member is destroyed, because the bodies still waiting on m_life
// reach m_audio and m_ports through this object.
ReaderRecitationCommands::~ReaderRecitationCommands()
{
    m_life.end();
}

void ReaderRecitationCommands::toast(const ToastRequest& request) const
{
    // Whether the screen is mounted is asked when the message is due, not when the command began,
    // since waits may lie between the two.
    if (m_ports.toast && mounted())
        m_ports.toast(request);
}

// Starts from the connection message and replaces it only when the error proves to be a
// QuranAudioException. A null error keeps the connection message, which is why the rethrow is
// guarded.
ToastRequest ReaderRecitationCommands::playFailure(std::exception_ptr error)
{
    ToastRequest request;
    request.message = playFailedToast();
    request.icon = kNetworkIcon;
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const QuranAudioException& audio) {
        request.message = audio.message();
        request.icon = kInfoIcon;
    } catch (...) {
    }
    return request;
}

// ---------------------------------------------------------------------------------------
// Play, pause and resume.

QFuture<void> ReaderRecitationCommands::playCurrentSurah()
{
    return playCurrentSurahBody().future();
}

// Deals first with whatever surah the engine holds, and goes on to the page's surah only when that
// leaves nothing done.
CoFuture<void> ReaderRecitationCommands::playCurrentSurahBody()
{
    if (!m_audio.hasPlayer())
        co_return;
    using S = QuranPlaybackStatus;
    // A copy taken at the press: the branches below judge this state even if the playback changes
    // during a wait.
    const QuranAudioPlaybackState now = m_audio.playback();
    // A surah that plays (whichever it is) pauses, a paused one resumes, a failed one is
    // resumed first.
    if (now.surahNumber) {
        std::exception_ptr failed;
        bool resumed = false;
        // handled marks a pause or resume that was asked for, resumed a failed surah that took up
        // again. When neither is set, as after completed or a resume that answered false, the
        // page's surah gets its turn.
        bool handled = false;
        try {
            if (now.status == S::playing || now.status == S::loading || now.status == S::buffering) {
                handled = true;
                co_await awaitWhile(m_life, onUiThread(m_audio.pause()));
            } else if (now.status == S::paused) {
                handled = true;
                co_await awaitWhile(m_life, onUiThread(m_audio.resume()));
            } else if (now.status == S::error) {
                // The surah that failed is used here, not the page's. If surah 2 failed while the
                // page shows surah 3, surah 2 is tried with its saved repeat and gap, and surah 3
                // follows only when the answer is false.
                const QFuture<bool> resuming =
                    m_audio.resumeSurah(*now.surahNumber, m_audio.savedEachAyahRepeat(), m_audio.savedAyahRepeatGap());
                resumed = co_await awaitWhile(m_life, onUiThread(resuming));
            }
        } catch (...) {
            failed = std::current_exception();
        }
        // A step that threw ends the command, so a failed resume does not go on to start the
        // page's surah.
        if (failed) {
            if (!wasDropped(failed))
                toast(playFailure(failed));
            co_return;
        }
        if (handled || resumed)
            co_return;
    }
    const int surah = m_ports.currentSurah ? m_ports.currentSurah() : 0;
    if (!isSurahNumber(surah))
        co_return;
    co_await playPageSurah(surah);
}

// The refresh comes before stateFor, so the check for broken audio uses the state just read.
// Without downloads the whole check is skipped and playback is tried directly.
CoFuture<void> ReaderRecitationCommands::playPageSurah(int surah)
{
    if (m_audio.hasDownloads()) {
        // A failure to read the download state reaches the caller.
        co_await awaitWhile(m_life, onUiThread(m_audio.refreshOne(surah)));
        if (m_audio.stateFor(surah).hasBrokenLocalAudio()) {
            // One check covers both the toast and the sheet, because the sheet's port does not ask
            // about mounting itself.
            if (mounted()) {
                toast({brokenDownloadToast(), kRepairIcon});
                if (m_ports.openDownloadsSheet)
                    m_ports.openDownloadsSheet();
            }
            co_return;
        }
    }
    std::exception_ptr failed;
    try {
        // An empty name, with no downloads or no choice made, leaves the engine's reciter as it
        // is. Otherwise the choice is awaited before playback, so that sound does not start ahead
        // of it.
        const QString reciter = m_audio.hasDownloads() ? m_audio.selectedReciter() : QString();
        if (!reciter.isEmpty())
            co_await awaitWhile(m_life, onUiThread(m_audio.setReciter(reciter)));
        using S = QuranPlaybackStatus;
        // Read afresh, since the playback may have changed during the waits above. For page surah
        // 5: 5 playing pauses, 5 paused resumes, idle or error resumes or plays 5, and anything
        // else, such as surah 7 playing or 5 completed, plays 5 as saved.
        const QuranAudioPlaybackState now = m_audio.playback();
        const bool here = now.surahNumber == surah;
        if (here && now.status == S::playing)
            co_await awaitWhile(m_life, onUiThread(m_audio.pause()));
        else if (here && now.status == S::paused)
            co_await awaitWhile(m_life, onUiThread(m_audio.resume()));
        else if (now.status == S::idle || now.status == S::error)
            co_await awaitWhile(m_life, onUiThread(m_audio.resumeOrPlaySurahAsSaved(surah)));
        else
            co_await awaitWhile(m_life, onUiThread(m_audio.playSurahAsSaved(surah)));
    } catch (...) {
        failed = std::current_exception();
    }
    if (failed && !wasDropped(failed))
        toast(playFailure(failed));
}

QFuture<void> ReaderRecitationCommands::playSurahFromDownloads(int surah)
{
    return playFromDownloadsBody(surah).future();
}

CoFuture<void> ReaderRecitationCommands::playFromDownloadsBody(int surah)
{
    if (!m_audio.hasPlayer() || !m_audio.hasDownloads())
        co_return;
    // Failures of the refresh and of the download itself reach the sheet.
    co_await awaitWhile(m_life, onUiThread(m_audio.refreshOne(surah)));
    // This is a copy, so it must be read again after the download below; the old one would still
    // say the surah cannot be played.
    SurahDownloadState state = m_audio.stateFor(surah);
    if (state.hasBrokenLocalAudio()) {
        toast({brokenFromSheetToast(), kRepairIcon});
        co_return;
    }
    // A surah that can already be played skips the download and goes straight to playChecked.
    if (!state.canPlaySurah()) {
        co_await awaitWhile(m_life, onUiThread(m_audio.downloadSurah(surah)));
        co_await awaitWhile(m_life, onUiThread(m_audio.refreshOne(surah)));
        state = m_audio.stateFor(surah);
        if (!state.canPlaySurah() || state.hasBrokenLocalAudio())
            co_return;
    }
    co_await playChecked(surah);
}

// Expects a surah its caller has found playable. Failures here become a toast and the future still
// succeeds, unlike those of the refresh and download before it.
CoFuture<void> ReaderRecitationCommands::playChecked(int surah)
{
    std::exception_ptr failed;
    try {
        const QString reciter = m_audio.selectedReciter();
        if (!reciter.isEmpty())
            co_await awaitWhile(m_life, onUiThread(m_audio.setReciter(reciter)));
        co_await awaitWhile(m_life, onUiThread(m_audio.playSurah(surah)));
    } catch (...) {
        failed = std::current_exception();
    }
    if (!failed || wasDropped(failed))
        co_return;
    ToastRequest request{sheetPlayFailedToast(), kNetworkIcon};
    try {
        std::rethrow_exception(failed);
    } catch (const QuranAudioException& audio) {
        // The tail begins with a space, so it can be joined directly to the engine's message.
        request = {audio.message() + sheetAudioFailedTail(), kInfoIcon};
    } catch (...) {
    }
    toast(request);
}

// ---------------------------------------------------------------------------------------
// Recitation checks.

QFuture<void> ReaderRecitationCommands::startTasmeeForDivision(int thumunId, bool wholeHizb)
{
    return divisionBody(thumunId, wholeHizb).future();
}

QFuture<void> ReaderRecitationCommands::startTasmeeForSurah(int surah, const QString& name)
{
    return surahBody(surah, name).future();
}

QFuture<void> ReaderRecitationCommands::startTasmeeForAyah(int surah, int ayah)
{
    return ayahBody(surah, ayah).future();
}

QFuture<void> ReaderRecitationCommands::reciteHere()
{
    return reciteHereBody().future();
}

QFuture<void> ReaderRecitationCommands::beginTasmee(const TasmeePortion&)
{
    return beginBody().future();
}

CoFuture<void> ReaderRecitationCommands::divisionBody(int thumunId, bool wholeHizb)
{
    // The table as far as it loaded: empty when it cannot be read.
    if (m_ports.initThumuns) {
        try {
            co_await awaitWhile(m_life, onUiThread(m_ports.initThumuns()));
        } catch (...) {
        }
    }
    // The copy must stay alive while found is in use, because found points into it.
    const QList<ThumunModel> table = m_ports.thumuns ? m_ports.thumuns() : QList<ThumunModel>();
    const auto found =
        std::find_if(table.cbegin(), table.cend(), [thumunId](const ThumunModel& t) { return t.id == thumunId; });
    if (found == table.cend() || !m_ports.portions)
        co_return;
    // The builder is held in the coroutine's frame until beginWhenFound has finished, so it still
    // exists while its portion is being built.
    const std::unique_ptr<TasmeePortionBuilder> builder = m_ports.portions();
    const QList<ThumunModel> chosen{*found};
    // For a whole hizb the row found only supplies the hizb number. With thumunId 10, true asks
    // for the hizb that row 10 belongs to, and false for row 10 alone.
    QFuture<std::optional<TasmeePortion>> portion =
        wholeHizb ? builder->hizb(found->hizb, table) : builder->thumuns(chosen, table);
    co_await beginWhenFound(portion);
}

// The name is taken by value so that the coroutine owns it; a reference could outlive the caller's
// string across a wait.
CoFuture<void> ReaderRecitationCommands::surahBody(int surah, QString name)
{
    if (!m_ports.portions)
        co_return;
    const std::unique_ptr<TasmeePortionBuilder> builder = m_ports.portions();
    co_await beginWhenFound(builder->surah(surah, name));
}

CoFuture<void> ReaderRecitationCommands::ayahBody(int surah, int ayah)
{
    if (!m_ports.portions)
        co_return;
    // The names are awaited first because fromAyah needs the lookup as an argument.
    const SurahNames names = co_await awaitWhile(m_life, onUiThread(surahNames()));
    const std::unique_ptr<TasmeePortionBuilder> builder = m_ports.portions();
    co_await beginWhenFound(builder->fromAyah(surah, ayah, names));
}

// Builds two portions: the page's, used only to learn where it starts, and then the real one from
// that ayah. A page starting at surah 2, ayah 30 gives a portion from 2:30 onwards.
CoFuture<void> ReaderRecitationCommands::reciteHereBody()
{
    if (!m_ports.portions || !m_ports.currentPage)
        co_return;
    const SurahNames names = co_await awaitWhile(m_life, onUiThread(surahNames()));
    const std::unique_ptr<TasmeePortionBuilder> builder = m_ports.portions();
    const std::optional<TasmeePortion> page =
        co_await awaitWhile(m_life, onUiThread(builder->page(m_ports.currentPage())));
    // The page's first ayah, and every ayah after it.
    if (!page || page->entries.isEmpty() || !mounted())
        co_return;
    const TasmeeQueueEntry first = page->entries.first();
    co_await beginWhenFound(builder->fromAyah(first.surah, first.ayah(), names));
}

// An empty answer ends the command without a message, while a failed lookup is not caught here and
// reaches the command's future.
CoFuture<void> ReaderRecitationCommands::beginWhenFound(QFuture<std::optional<TasmeePortion>> found)
{
    const std::optional<TasmeePortion> portion = co_await awaitWhile(m_life, onUiThread(found));
    if (portion && mounted())
        co_await beginBody();
}

CoFuture<void> ReaderRecitationCommands::beginBody()
{
    co_await awaitWhile(m_life, onUiThread(surahNames()));
    // Recitation checks are not offered on this platform.
    toast({tasmeeUnavailableToast(), kMutedMicrophoneIcon});
}

QFuture<ReaderRecitationCommands::SurahNames> ReaderRecitationCommands::surahNames()
{
    return surahNamesBody().future();
}

// Fills the memo on the first successful read and answers from it afterwards. With no port to read
// from, the lookup returned gives empty names.
CoFuture<ReaderRecitationCommands::SurahNames> ReaderRecitationCommands::surahNamesBody()
{
    if (m_surahNameMemo || !m_ports.allSurahs)
        co_return lookupIn(m_surahNameMemo);
    QList<SurahModel> surahs;
    // Keeps a failed read apart from a list that was read but is empty: the empty list is
    // remembered, the failure is not.
    bool read = true;
    try {
        surahs = co_await awaitWhile(m_life, onUiThread(m_ports.allSurahs()));
    } catch (...) {
        // Unreadable now: no names this time, asked again the next.
        read = false;
    }
    if (!read)
        co_return lookupIn(nullptr);
    // Two callers may have waited for the list at once; the first to get here stores its table and
    // the second uses that one.
    if (!m_surahNameMemo) {
        auto names = std::make_shared<QHash<int, QString>>();
        // Should a number occur twice, the later name replaces the earlier.
        for (const SurahModel& surah : std::as_const(surahs))
            names->insert(surah.num, surah.nameAr);
        m_surahNameMemo = std::move(names);
    }
    co_return lookupIn(m_surahNameMemo);
}

} // namespace sq
