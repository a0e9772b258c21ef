/*
 * Answers a request for a surah's timings from memory, then from a load already running, then from
 * a new load that tries the stored file before the server. Text from either source goes through
 * the same parser, and fetched text is written back only once it has parsed. The cache and the
 * table of running loads share one key and are used without locks, so calls belong on the UI
 * thread.
 */
#include "features/tafsir_audio/tafsir_timing_repository.h"

#include "core/async/on_ui_thread.h"
#include "core/async/ready_future.h"
#include "core/async/run_in_worker.h"
#include "core/folders/atomic_file.h"
#include "core/platform/debug_log.h"
#include "features/tafsir_audio/tafsir_audio_store.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

using namespace Qt::StringLiterals;

namespace sq {

namespace {

// Larger than any timing file the fetch accepts: such a file is treated as unreadable data
// and asked for again.
constexpr qint64 kTimingFileMaxBytes = 1024 * 1024;

// The file's bytes; none when there is no file or it is too large to be one of ours.
// Raises when an existing file cannot be read. Built outside the coroutine (gcc 12).
QFuture<std::optional<QByteArray>> readTimingFile(const QString& path)
{
    return onUiThread(runInWorker(u"tafsir timing file"_s, [path]() -> std::optional<QByteArray> {
        const QFileInfo info(path);
        if (!info.exists())
            return std::nullopt;
        // A file of exactly 1048576 bytes is still read; one byte more gives none, which sends
        // load() to the server.
        if (info.size() > kTimingFileMaxBytes)
            return std::nullopt;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw TafsirAudioFileError(u"cannot read "_s + path + u": "_s + file.errorString());
        const QByteArray bytes = file.readAll();
        // readAll() returns what it had when an error struck, so the error is checked before the
        // bytes can pass for a whole file.
        if (file.error() != QFileDevice::NoError)
            throw TafsirAudioFileError(u"cannot read "_s + path + u": "_s + file.errorString());
        return bytes;
    }));
}

} // namespace

// The slash keeps keys apart: voice "a1" with surah 2 gives "a1/2" and voice "a" with surah 12
// gives "a/12", where plain joining would give "a12" for both.
QString tafsirSurahKey(const QString& voiceId, int surah)
{
    return voiceId + u'/' + QString::number(surah);
}

QFuture<bool> writeTafsirTimingFile(const QString& path, const QByteArray& text)
{
    // A failed write is logged and becomes false, not an exception, so load() can go on with the
    // timings it holds.
    return onUiThread(runInWorker(u"tafsir timing write"_s, [path, text] {
        QString error;
        if (writeFileAtomically(path, text, &error))
            return true;
        debugLog(u"[TafsirAudio] "_s, u"timing file not written: "_s + error);
        return false;
    }));
}

TafsirFetchLimits TafsirTimingRepository::fetchLimits()
{
    return TafsirFetchLimits{20000, 20000, 1024 * 1024};
}

TafsirTimingRepository::TafsirTimingRepository(TafsirAudioStore& store, VoiceLookup voices, TafsirClientFactory clients,
                                               TafsirFetchLimits limits)
    : m_store(store)
    , m_voices(std::move(voices))
    , m_clients(std::move(clients))
    , m_limits(limits)
{
}

TafsirTimingRepository::~TafsirTimingRepository()
{
    // Ended before the members are destroyed, because a waiting load touches m_loads and m_cache
    // when it goes on.
    m_life.end();
}

QFuture<TafsirTimingRepository::Timings> TafsirTimingRepository::tafsirTimings(const QString& voiceId, int surah)
{
    const QString key = tafsirSurahKey(voiceId, surah);
    if (const auto hit = m_cache.constFind(key); hit != m_cache.cend())
        return readyFuture(Timings(**hit));
    if (const auto pending = m_loads.constFind(key); pending != m_loads.cend())
        return (*pending)->future();
    // load() removes its own key when it ends. Inserting one that has already finished would leave
    // it in m_loads for good, and a miss would then be repeated to later callers instead of tried
    // again.
    std::shared_ptr<SharedResult<Timings>> shared = SharedResult<Timings>::follow(load(voiceId, surah).future());
    // A load that ended at once (no file to read, no voice to ask) has nothing to share.
    if (!shared->isFinished())
        m_loads.insert(key, shared);
    return shared->future();
}

// The id is taken by value because the coroutine outlives the caller's reference once it waits.
CoFuture<TafsirTimingRepository::Timings> TafsirTimingRepository::load(QString voiceId, int surah)
{
    const QString key = tafsirSurahKey(voiceId, surah);
    Timings timings;
    try {
        const std::optional<QString> file = m_store.timingFile(voiceId, surah);
        if (file) {
            // A file whose text does not parse leaves timings empty, just like a missing one, so
            // the server is asked and the file replaced if the answer is good.
            const std::optional<QByteArray> text = co_await awaitWhile(m_life, readTimingFile(*file));
            if (text)
                timings = TafsirSurahTimings::parse(voiceId, surah, *text);
        }
        if (!timings) {
            const std::optional<TafsirVoice> voice = m_voices ? m_voices(voiceId) : std::nullopt;
            if (voice && voice->hasSurah(surah)) {
                const std::optional<QByteArray> fetched = co_await awaitWhile(m_life, fetchTimings(*voice, surah));
                // Text that does not parse is not written, so a broken answer leaves the file as
                // it was. Timings were empty on entering this branch, so when they are set here,
                // fetched is set too.
                if (fetched)
                    timings = TafsirSurahTimings::parse(voiceId, surah, *fetched);
                // A file that cannot be written still leaves the timings for this run.
                if (timings && file)
                    co_await awaitWhile(m_life, writeTafsirTimingFile(*file, *fetched));
            }
        }
    } catch (...) {
        // The key has to go on failure as well, or later callers would join the failed load
        // instead of starting a new one.
        m_loads.remove(key);
        throw;
    }
    m_loads.remove(key);
    if (timings)
        m_cache.insert(key, std::make_shared<const TafsirSurahTimings>(*timings));
    co_return timings;
}

std::shared_ptr<const TafsirSurahTimings> TafsirTimingRepository::cached(const QString& voiceId, int surah) const
{
    // A key that is not cached gives a null pointer.
    return m_cache.value(tafsirSurahKey(voiceId, surah));
}

void TafsirTimingRepository::forget(const QString& voiceId, int surah)
{
    m_cache.remove(tafsirSurahKey(voiceId, surah));
}

QFuture<std::optional<QByteArray>> TafsirTimingRepository::fetchTimings(const TafsirVoice& voice, int surah)
{
    return fetchTafsirText(m_clients, voice.timingsUrl(surah), m_limits);
}

QFuture<std::optional<SurahAyahTimings>> TafsirTimingRepository::getSurahTimings(const QString& id, int surah)
{
    // A load that fails skips this step and its exception passes on to the caller; a miss arrives
    // here as an empty optional.
    return tafsirTimings(id, surah).then([](const Timings& timings) -> std::optional<SurahAyahTimings> {
        if (!timings)
            return std::nullopt;
        return timings->toAyahTimings();
    });
}

QFuture<std::optional<AyahTiming>> TafsirTimingRepository::getAyahTiming(const QString& id, int surah, int ayah)
{
    return ayahFromSurah(id, surah, ayah);
}

} // namespace sq
