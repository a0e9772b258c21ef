/*
 * Maps voices and surahs to files below one root folder and reports which of them are on the
 * device. Each voice has its own folder with three-digit audio, partial and timing files, and the
 * catalogue lies beside these folders. Paths are worked out on the calling thread, with nothing
 * returned for an unsafe id or a surah out of range; disk access then runs in a worker and its
 * result comes back to the UI thread. One minimum size decides in the scan, the content check and
 * the engine's lookup whether an audio file counts.
 */
#include "features/tafsir_audio/tafsir_audio_store.h"

#include "core/async/on_ui_thread.h"
#include "core/async/ready_future.h"
#include "core/async/run_in_worker.h"
#include "core/folders/app_folders.h"
#include "features/tafsir_audio/tafsir_voice.h"
#include "packages/quran_audio/resumable_download.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>

using namespace Qt::StringLiterals;

namespace sq {

namespace {

// A missing file counts as deleted, so deleting twice succeeds; a file that exists but cannot be
// removed throws.
void removeIfPresent(const QString& path)
{
    if (QFileInfo::exists(path) && !QFile::remove(path))
        throw TafsirAudioFileError(u"cannot delete "_s + path);
}

} // namespace

TafsirVoiceFiles readTafsirVoiceFiles(const QString& voiceDir)
{
    // Both patterns are anchored: 002.mp3 matches only the first, 002.mp3.part only the second,
    // and 2.mp3 or 002.json neither.
    static const QRegularExpression audio(u"^(\\d{3})\\.mp3$"_s);
    static const QRegularExpression partial(u"^(\\d{3})\\.mp3\\.part$"_s);
    TafsirVoiceFiles files;
    QDirIterator entries(voiceDir, QDir::Files | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        entries.next();
        const QFileInfo info = entries.fileInfo();
        const QString name = info.fileName();
        if (const QRegularExpressionMatch m = audio.match(name); m.hasMatch()) {
            // A file below the minimum is left out altogether and is not reported as partial
            // either.
            if (info.size() >= kTafsirShortestSurahFile)
                files.downloaded.insert(m.captured(1).toInt());
        } else if (const QRegularExpressionMatch p = partial.match(name); p.hasMatch()) {
            files.partials.insert(p.captured(1).toInt(), info.size());
        }
    }
    return files;
}

bool looksLikeTafsirAudio(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < kTafsirShortestSurahFile)
        return false;
    const QByteArray head = file.read(3);
    if (head.size() < 3)
        return false;
    const auto b0 = quint8(head[0]);
    const auto b1 = quint8(head[1]);
    const auto b2 = quint8(head[2]);
    if (b0 == 73 && b1 == 68 && b2 == 51) // "ID3"
        return true;
    // Eleven set bits are needed: the whole first byte and the top three bits of the second. A
    // second byte of 251 passes, as 251 & 224 is 224; 192 fails, as the result is 192.
    return b0 == 255 && (b1 & 224) == 224; // an MPEG frame sync
}

TafsirAudioStore::TafsirAudioStore(RootProvider root)
    : m_provider(std::move(root))
{
}

TafsirAudioStore::~TafsirAudioStore() = default;

QString TafsirAudioStore::defaultRoot()
{
    return AppFolders::documents() + u"/tafsir_audio"_s;
}

QString TafsirAudioStore::rootPath()
{
    // Resolved at first use and then kept, so the folder stays the same for the store's lifetime.
    // cleanPath() also drops a trailing slash, which the prefix test in underRoot() relies on.
    if (!m_root)
        m_root = QDir::cleanPath(m_provider ? m_provider() : defaultRoot());
    return *m_root;
}

QFuture<QString> TafsirAudioStore::root()
{
    // Taken before the worker starts, because rootPath() may write m_root and has no lock.
    const QString path = rootPath();
    return onUiThread(runInWorker(u"tafsir audio folder"_s, [path] {
        if (!QDir().mkpath(path))
            throw TafsirAudioFileError(u"cannot create "_s + path);
        return path;
    }));
}

std::optional<QString> TafsirAudioStore::underRoot(const QString& relative)
{
    const QString root = rootPath();
    // Cleaning resolves ".." before the comparison: with the root /data/audio, "a/../../x" becomes
    // /data/x and is refused. The slash in the prefix keeps a sibling such as /data/audio2 from
    // passing.
    const QString path = QDir::cleanPath(root + u'/' + relative);
    if (!path.startsWith(root + u'/'))
        return std::nullopt;
    return path;
}

std::optional<QString> TafsirAudioStore::voiceDir(const QString& voiceId)
{
    // The id is checked before it becomes part of a path; underRoot() then tests the finished path
    // as well.
    if (!isSafeTafsirVoiceId(voiceId))
        return std::nullopt;
    return underRoot(voiceId);
}

std::optional<QString> TafsirAudioStore::surahFile(const QString& voiceId, int surah)
{
    if (!isSafeTafsirVoiceId(voiceId) || surah < 1 || surah > 114)
        return std::nullopt;
    return underRoot(voiceId + u'/' + tafsirThreeDigits(surah) + u".mp3"_s);
}

std::optional<QString> TafsirAudioStore::timingFile(const QString& voiceId, int surah)
{
    if (!isSafeTafsirVoiceId(voiceId) || surah < 1 || surah > 114)
        return std::nullopt;
    return underRoot(voiceId + u'/' + tafsirThreeDigits(surah) + u".json"_s);
}

QString TafsirAudioStore::catalogFile()
{
    return rootPath() + u"/catalog.json"_s;
}

QFuture<QString> TafsirAudioStore::makeVoiceDir(const QString& voiceId)
{
    const std::optional<QString> dir = voiceDir(voiceId);
    return onUiThread(runInWorker(u"tafsir voice folder"_s, [dir, voiceId] {
        // Thrown inside the worker, so a bad id reaches the caller through the future, just as a
        // failed mkpath() does.
        if (!dir)
            throw TafsirAudioFileError(u"not a tafsir voice folder: "_s + voiceId);
        if (!QDir().mkpath(*dir))
            throw TafsirAudioFileError(u"cannot create "_s + *dir);
        return *dir;
    }));
}

QFuture<TafsirVoiceFiles> TafsirAudioStore::voiceFiles(const QString& voiceId)
{
    const std::optional<QString> dir = voiceDir(voiceId);
    // An unsafe id reads as a voice without files, not as an error.
    if (!dir)
        return readyFuture(TafsirVoiceFiles{});
    return onUiThread(runInWorker(u"tafsir voice files"_s, [dir = *dir] { return readTafsirVoiceFiles(dir); }));
}

QFuture<QSet<int>> TafsirAudioStore::downloadedSurahs(const QString& voiceId)
{
    return voiceFiles(voiceId).then([](const TafsirVoiceFiles& files) { return files.downloaded; });
}

QFuture<void> TafsirAudioStore::deleteSurah(const QString& voiceId, int surah)
{
    const std::optional<QString> audio = surahFile(voiceId, surah);
    if (!audio)
        return QtFuture::makeReadyFuture();
    return onUiThread(runInWorker(u"tafsir surah delete"_s, [audio = *audio] {
        const QString part = audio + u".part"_s;
        // If one removal throws, the later ones are not tried and the future carries the
        // exception; a repeated call skips what is already gone.
        removeIfPresent(audio);
        removeIfPresent(part);
        removeIfPresent(ResumableDownload::metaPathOf(part));
    }));
}

QFuture<std::optional<LocalSurahAudio>> TafsirAudioStore::describeLocalSurah(const QString&, int)
{
    // Tafsir audio carries no identity record, so the engine never takes a copy for outdated.
    return readyFuture(std::optional<LocalSurahAudio>());
}

QFuture<std::optional<QString>> TafsirAudioStore::getLocalSurahPath(const QString& id, int surah)
{
    const std::optional<QString> audio = surahFile(id, surah);
    if (!audio)
        return readyFuture(std::optional<QString>());
    return onUiThread(runInWorker(u"tafsir surah file"_s, [audio] {
        const QFileInfo info(*audio);
        // The same minimum as in the scan, so a file too short to be listed as downloaded is not
        // offered to the engine either.
        return info.isFile() && info.size() >= kTafsirShortestSurahFile ? audio : std::nullopt;
    }));
}

QFuture<std::optional<QString>> TafsirAudioStore::getLocalTimingPath(const QString& id, int surah)
{
    const std::optional<QString> timing = timingFile(id, surah);
    if (!timing)
        return readyFuture(std::optional<QString>());
    return onUiThread(runInWorker(u"tafsir timing file"_s, [timing] {
        return QFileInfo(*timing).isFile() ? timing : std::nullopt;
    }));
}

QFuture<std::optional<QString>> TafsirAudioStore::getLocalWordTimingPath(const QString&, int)
{
    // Tafsir voices have no word timings.
    return readyFuture(std::optional<QString>());
}

QFuture<void> TafsirAudioStore::saveWordTiming(const QString&, int, const QString&)
{
    // Completes without storing anything, in keeping with getLocalWordTimingPath(), which has no
    // path to give.
    return QtFuture::makeReadyFuture();
}

} // namespace sq
