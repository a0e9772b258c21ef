/*
 * Keeps the voice files of sittings in one folder and cuts playable WAV copies out of them. An id
 * becomes a path only through fileFor(), which checks the id and then where the path really lies.
 * Writes go through schedule(), which strings them on one future chain so that they run one after
 * another, and flush() gives a future for the end of that chain. wavFor() reads a stretch of raw
 * samples and writes it behind a fresh header.
 */
#include "features/tasmee/voice/tasmee_voice_store.h"

#include "core/async/co_future.h"
#include "core/folders/app_folders.h"
#include "core/platform/debug_log.h"
#include "data/tasmee_history/tasmee_sitting_writer.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtCore/QtEndian>

#include <limits>

namespace sq {

namespace {

// WAV numbers are little-endian whatever the host's byte order.
void putLe32(QByteArray& bytes, quint32 value)
{
    char raw[4];
    qToLittleEndian(value, raw);
    bytes.append(raw, 4);
}

void putLe16(QByteArray& bytes, quint16 value)
{
    char raw[2];
    qToLittleEndian(value, raw);
    bytes.append(raw, 2);
}

// Whether `path` (not yet existing, perhaps) lies directly in `folder`, links resolved.
bool liesIn(const QString& folder, const QString& path)
{
    // Empty when the folder does not exist, which counts as not lying in it.
    const QString root = QFileInfo(folder).canonicalFilePath();
    const QFileInfo file(path);
    // The parent is resolved, not the file, because a file not yet made has no canonical path.
    const QString parent = QFileInfo(file.absolutePath()).canonicalFilePath();
    if (root.isEmpty() || parent != root)
        return false;
    // An existing file may be a link that points elsewhere.
    return !file.exists() || QFileInfo(file.canonicalFilePath()).absolutePath() == root;
}

} // namespace

QByteArray tasmeeWavHeader(quint32 dataBytes)
{
    QByteArray header;
    header.reserve(TasmeeVoiceStore::kWavHeaderBytes);
    header.append("RIFF");
    // The RIFF size counts what follows it: the 44-byte header less its first 8 bytes, plus the
    // data. For 3200 bytes of data it is 3236. More than the 32-bit maximum less 36 would wrap, so
    // callers must stay below that.
    putLe32(header, dataBytes + 36);
    header.append("WAVE");
    header.append("fmt ");
    putLe32(header, 16);
    putLe16(header, 1);
    putLe16(header, 1);
    putLe32(header, 16000);
    // Bytes per second, 16000 samples of 2 bytes; the next two fields are the bytes per sample and
    // its bits.
    putLe32(header, 32000);
    putLe16(header, 2);
    putLe16(header, 16);
    header.append("data");
    putLe32(header, dataBytes);
    return header;
}

TasmeeVoiceStore::TasmeeVoiceStore(QString folder)
    : m_folder(std::move(folder))
    , m_chain(doneFuture())
{
}

QString TasmeeVoiceStore::folder() const
{
    const QString path = m_folder.isEmpty() ? QDir(AppFolders::cache()).filePath(QStringLiteral("tasmee/voice")) : m_folder;
    // Made on each call, so the folder is there again if it was deleted meanwhile, and liesIn()
    // can resolve it.
    QDir().mkpath(path);
    return path;
}

std::optional<QString> TasmeeVoiceStore::fileFor(const QString& sittingId) const
{
    if (!tasmeeSittingIdIsSafe(sittingId))
        return std::nullopt;
    const QString root = folder();
    const QString path = QDir(root).filePath(sittingId + QStringLiteral(".pcm"));
    if (!liesIn(root, path))
        return std::nullopt;
    return path;
}

void TasmeeVoiceStore::discard(const QString& sittingId) const
{
    if (const std::optional<QString> path = fileFor(sittingId))
        QFile::remove(*path);
}

QStringList TasmeeVoiceStore::discardAll() const
{
    QStringList failed;
    // Takes in hidden and system files and playback scratch copies, but leaves subfolders alone.
    // One file that cannot be removed does not end the loop; its path goes into the answer.
    const QFileInfoList files = QDir(folder()).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& file : files) {
        if (!QFile::remove(file.absoluteFilePath()))
            failed.append(file.absoluteFilePath());
    }
    return failed;
}

std::optional<QString> TasmeeVoiceStore::wavFor(const QString& sittingId, const TasmeeVoiceClip& clip,
                                                const QString& scratchName) const
{
    if (clip.length < 1 || clip.start < 0)
        return std::nullopt;
    const std::optional<QString> source = fileFor(sittingId);
    if (!source || !QFileInfo::exists(*source))
        return std::nullopt;
    const QString root = folder();
    const QString target = QDir(root).filePath(scratchName);
    // A name with a folder part, such as a/b.wav, differs from its own fileName() and is turned
    // down.
    if (QFileInfo(scratchName).fileName() != scratchName || !liesIn(root, target))
        return std::nullopt;
    QFile pcm(*source);
    if (!pcm.open(QIODevice::ReadOnly))
        return std::nullopt;
    const qint64 size = pcm.size();
    if (clip.start >= size)
        return std::nullopt;
    // Sums in 64 bits; the header's sizes are 32-bit, so a clip never claims more than that.
    constexpr qint64 kLargestData = std::numeric_limits<quint32>::max() - 36;
    // A clip that runs past the end is shortened: start 8000, length 5000 in a file of 10000 bytes
    // gives 2000. The check above keeps the result at 1 or more.
    const qint64 length = std::min({clip.length, size - clip.start, kLargestData});
    if (!pcm.seek(clip.start))
        return std::nullopt;
    const QByteArray samples = pcm.read(length);
    // The header will state this length, so a short read gives no file at all.
    if (samples.size() != length)
        return std::nullopt;
    // QSaveFile writes to a temporary file and puts it in place on commit(), so a failure leaves
    // an earlier copy whole. A failed write makes commit() fail, which is why the writes below are
    // not checked.
    QSaveFile wav(target);
    if (!wav.open(QIODevice::WriteOnly))
        return std::nullopt;
    wav.write(tasmeeWavHeader(quint32(length)));
    wav.write(samples);
    if (!wav.commit())
        return std::nullopt;
    return target;
}

void TasmeeVoiceStore::schedule(std::function<void()> step)
{
    // The handler turns a failed step into a logged one, so the chain goes on and the next step
    // still runs.
    m_chain = m_chain.then(std::move(step)).onFailed([](const std::exception& error) {
        debugLog(u"[TasmeeVoice] ", QStringLiteral("a write failed: ") + QString::fromUtf8(error.what()));
    });
}

QFuture<void> TasmeeVoiceStore::flush()
{
    // A QFuture takes only one continuation, so the chain is split: one end stays here for the
    // next schedule(), the other goes to the caller and finishes after the steps queued so far.
    auto [kept, handed] = forkFuture(m_chain);
    m_chain = kept;
    return handed;
}

} // namespace sq
