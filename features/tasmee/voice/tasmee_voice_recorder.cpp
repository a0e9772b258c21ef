/*
 * Turns pieces of raw samples into a sitting's voice file. begin() fixes the path and whether to
 * keep the recording, append() queues one write per piece on the store's chain, and finish() waits
 * for that chain and answers the file's size. The queued steps hold copies of what they need, not
 * the recorder, so they can outlive it. The WAV recorder reads and checks its whole file first,
 * then feeds it through the same calls.
 */
#include "features/tasmee/voice/tasmee_voice_recorder.h"

#include "core/async/co_future.h"
#include "core/async/ready_future.h"
#include "features/tasmee/voice/tasmee_voice_store.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QtEndian>

namespace sq {

namespace {

// Chunks may start at any offset in the buffer; qFromLittleEndian() reads unaligned bytes and
// works on hosts of either byte order.
quint32 le32(const char* at)
{
    return qFromLittleEndian<quint32>(at);
}

quint16 le16(const char* at)
{
    return qFromLittleEndian<quint16>(at);
}

} // namespace

TasmeeVoiceRecorder::TasmeeVoiceRecorder(TasmeeVoiceStore& store, std::function<bool()> keepRecordings)
    : m_store(store)
    , m_keepRecordings(std::move(keepRecordings))
{
}

TasmeeVoiceRecorder::~TasmeeVoiceRecorder() = default;

bool TasmeeVoiceRecorder::begin(const QString& sittingId)
{
    if (m_running)
        return false;
    const std::optional<QString> path = m_store.fileFor(sittingId);
    if (!path)
        return false;
    m_running = true;
    // Asked once per recording: a change of the setting while it runs counts from the next
    // begin().
    m_keeping = !m_keepRecordings || m_keepRecordings();
    m_path = *path;
    // A fresh counter each time, so steps still queued from an earlier recording go on counting
    // into their own.
    m_written = std::make_shared<qint64>(0);
    // With keeping off the recording still runs, and recording() says so, but no step is queued
    // and an older file stays as it is.
    if (m_keeping) {
        m_store.schedule([path = m_path, written = m_written] {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                throw Error(QStringLiteral("cannot create the voice file"));
            *written = 0;
        });
    }
    return true;
}

void TasmeeVoiceRecorder::append(const QByteArray& pcm)
{
    if (!m_running || !m_keeping || pcm.isEmpty())
        return;
    // The chain runs its steps in order, so pieces land in the file in the order they were
    // appended, after the step that empties it. A throw here is logged by the store and later
    // steps still run.
    m_store.schedule([path = m_path, written = m_written, pcm] {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(pcm) != pcm.size())
            throw Error(QStringLiteral("cannot write the voice file"));
        *written += pcm.size();
    });
}

QFuture<std::optional<qint64>> TasmeeVoiceRecorder::finish()
{
    if (!m_running)
        return readyFuture(std::optional<qint64>());
    // Cleared before the wait, so append() takes nothing more and a new begin() is possible at
    // once.
    m_running = false;
    if (!m_keeping)
        return readyFuture(std::optional<qint64>());
    return m_store.flush().then([path = m_path, written = m_written]() -> std::optional<qint64> {
        // What the file holds is what the rows may point into, even after a failed piece.
        const qint64 size = QFile(path).size();
        // No value only when the file is missing and no piece was written; a file that exists but
        // is empty answers 0.
        if (size <= 0 && *written == 0 && !QFile::exists(path))
            return std::nullopt;
        return size;
    });
}

// Walks the chunks until it meets the data, skipping unknown ones, and answers either samples or a
// reason for the user.
TasmeeWavSamples tasmeeReadVoiceWav(const QByteArray& file)
{
    const auto refuse = [](const char* why) { return TasmeeWavSamples{{}, QString::fromUtf8(why)}; };
    if (file.size() < 12 || !file.startsWith("RIFF") || file.mid(8, 4) != "WAVE")
        return refuse("ليس ملف WAV");
    bool sawFormat = false;
    // The usual layout: "fmt " at 12 with its body at 20, 16 bytes long, then "data" at 36 with
    // its body at 44. A chunk of 5 bytes is stepped over as 6.
    qsizetype at = 12;
    while (at + 8 <= file.size()) {
        const QByteArray id = file.mid(at, 4);
        const quint32 size = le32(file.constData() + at + 4);
        const qsizetype body = at + 8;
        // Compared with what is left after the body's start, in 64 bits, so a huge size cannot
        // overflow and the reads below stay inside the buffer.
        if (qint64(size) > file.size() - body)
            return refuse("ملف WAV مقطوع");
        if (id == "fmt ") {
            if (size < 16)
                return refuse("ملف WAV مقطوع");
            const char* fmt = file.constData() + body;
            if (le16(fmt) != 1)
                return refuse("الصوت ليس PCM");
            // Offsets in the format body: channels at 2, rate at 4, bits per sample at 14. The
            // last ends at 16, hence the size check above.
            if (le16(fmt + 2) != 1 || le32(fmt + 4) != 16000 || le16(fmt + 14) != 16)
                return refuse("يلزم صوت أحادي بتردد 16000 هرتز و16 بت");
            sawFormat = true;
        } else if (id == "data") {
            if (!sawFormat)
                return refuse("ملف WAV بلا وصف للصوت");
            // Clearing the lowest bit drops half a sample at the end: 3201 bytes become 3200.
            return TasmeeWavSamples{file.mid(body, qsizetype(size) & ~qsizetype(1)), {}};
        }
        // Chunks are padded to an even size.
        at = body + qsizetype(size) + (size & 1);
    }
    return refuse("ملف WAV بلا بيانات");
}

WavFileVoiceRecorder::WavFileVoiceRecorder(TasmeeVoiceStore& store, QString wavPath, std::function<bool()> keepRecordings)
    : TasmeeVoiceRecorder(store, std::move(keepRecordings))
    , m_wavPath(std::move(wavPath))
{
}

bool WavFileVoiceRecorder::start(const QString& sittingId)
{
    if (recording())
        return false;
    QFile file(m_wavPath);
    if (m_wavPath.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        setRefusal(QStringLiteral("تعذّر فتح ملف الصوت"));
        return false;
    }
    const TasmeeWavSamples samples = tasmeeReadVoiceWav(file.readAll());
    setRefusal(samples.refusal);
    // begin() runs only once the samples are accepted, so a refused file does not empty a voice
    // file the sitting already has.
    if (!samples.refusal.isEmpty() || !begin(sittingId))
        return false;
    // 8000 bytes go as 3200, 3200 and 1600; mid() shortens the last piece. The piece size is even,
    // so no sample is split.
    for (qsizetype at = 0; at < samples.pcm.size(); at += kPieceBytes)
        append(samples.pcm.mid(at, kPieceBytes));
    return true;
}

QString WavFileVoiceRecorder::sourceLabel() const
{
    if (m_wavPath.isEmpty())
        return QStringLiteral("لا ميكروفون على هذا الجهاز ولا ملف صوتي بديل: لا يُسجَّل صوت");
    return QStringLiteral("لا ميكروفون على هذا الجهاز: التسجيل من الملف %1").arg(QFileInfo(m_wavPath).fileName());
}

QFuture<std::optional<qint64>> WavFileVoiceRecorder::record(const QString& sittingId)
{
    // An empty answer can also mean that keeping is off; after a refused file, refusal() holds the
    // reason.
    if (!start(sittingId))
        return readyFuture(std::optional<qint64>());
    return stop();
}

} // namespace sq
