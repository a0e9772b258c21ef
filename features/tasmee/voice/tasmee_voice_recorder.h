#pragma once

// How a running sitting keeps its voice: begin with the sitting's id, append raw samples
// (16-bit mono at 16000 Hz) as they come, finish. The samples go through the voice store's
// write chain into "<id>.pcm", and only while "tasmee_keep_recordings" is on; finish() answers
// the bytes kept (none when nothing was kept), which is what the sitting's rows point into.
// A sitting drives a recorder by start() and stop(); each kind feeds the samples of its own
// source. WavFileVoiceRecorder is the recorder of a machine without an audio input: it takes
// its samples from a WAV file of that format. MicrophoneVoiceRecorder
// (tasmee_microphone_recorder.h) records the audio input.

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

    // Starts recording the sitting from this recorder's source. False when nothing is being
    // recorded: an id that names no file, one already running, or a source that cannot give
    // the voice's format (refusal() then says why, for the user).
    virtual bool start(const QString& sittingId) = 0;
    // Ends the recording started: the bytes kept, as finish() answers them.
    virtual QFuture<std::optional<qint64>> stop() { return finish(); }
    // What this recorder records from, as a line for the user.
    virtual QString sourceLabel() const = 0;
    QString refusal() const { return m_refusal; }

    // False (and nothing recorded) for an id that names no file, or while one is running.
    bool begin(const QString& sittingId);
    void append(const QByteArray& pcm);
    QFuture<std::optional<qint64>> finish();
    bool recording() const { return m_running; }

protected:
    void setRefusal(QString refusal) { m_refusal = std::move(refusal); }
    TasmeeVoiceStore& voiceStore() const { return m_store; }

private:
    QString m_refusal;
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

    // Feeds the whole file for the sitting, a tenth of a second at a time; refused (nothing
    // recorded) when the file is not such a WAV file.
    bool start(const QString& sittingId) override;
    QString sourceLabel() const override;
    // start() and stop() at once.
    QFuture<std::optional<qint64>> record(const QString& sittingId);

private:
    QString m_wavPath;
};

} // namespace sq
