#pragma once

// How a running sitting keeps its voice: begin with the sitting's id, append raw samples
// (16-bit mono at 16000 Hz) as they come, finish. The samples go through the voice store's
// write chain into "<id>.pcm", and only while "tasmee_keep_recordings" is on; finish() answers
// the bytes kept (none when nothing was kept), which is what the sitting's rows point into.
// WavFileVoiceRecorder is the recorder of a machine without an audio input: it takes its
// samples from a WAV file of that format.

#include <QtCore/QByteArray>
#include <QtCore/QFuture>
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>

namespace sq {

class TasmeeVoiceStore;

class TasmeeVoiceRecorder
{
public:
    // `keepRecordings` is read at begin(); without it recordings are kept.
    explicit TasmeeVoiceRecorder(TasmeeVoiceStore& store, std::function<bool()> keepRecordings = {});
    virtual ~TasmeeVoiceRecorder();

    // False (and nothing recorded) for an id that names no file, or while one is running.
    bool begin(const QString& sittingId);
    void append(const QByteArray& pcm);
    QFuture<std::optional<qint64>> finish();
    bool recording() const { return m_running; }

private:
    TasmeeVoiceStore& m_store;
    std::function<bool()> m_keepRecordings;
    bool m_running = false;
    bool m_keeping = false;
    QString m_path;
    std::shared_ptr<qint64> m_written;
};

// The samples of a WAV file: RIFF/WAVE, PCM, one channel, 16000 Hz, 16 bits, else a refusal.
struct TasmeeWavSamples
{
    QByteArray pcm;
    QString refusal; // empty when the file was taken
};
TasmeeWavSamples tasmeeReadVoiceWav(const QByteArray& file);

class WavFileVoiceRecorder final : public TasmeeVoiceRecorder
{
public:
    static constexpr int kPieceBytes = 3200; // a tenth of a second

    WavFileVoiceRecorder(TasmeeVoiceStore& store, QString wavPath, std::function<bool()> keepRecordings = {});

    // Records the whole file for the sitting, a tenth of a second at a time. The refusal
    // message when the file is not such a WAV file (nothing recorded then).
    QString refusal() const { return m_refusal; }
    QFuture<std::optional<qint64>> record(const QString& sittingId);

private:
    QString m_wavPath;
    QString m_refusal;
};

} // namespace sq
