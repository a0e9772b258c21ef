#pragma once

// The recorder of a machine with an audio input, and which recorder a sitting gets. The
// microphone is read through Qt Multimedia's QAudioSource in the voice's own format (16-bit
// mono at 16000 Hz), so its samples go into the sitting's file as they come. Qt 6.4 has no
// permission interface: a refused microphone shows as a source that does not start. UI thread.

#include "features/tasmee/voice/tasmee_voice_recorder.h"

#include <QtCore/QByteArray>
#include <QtCore/QMetaObject>
#include <QtCore/QPointer>
#include <QtMultimedia/QAudioDevice>
#include <QtMultimedia/QAudioFormat>

#include <memory>

QT_BEGIN_NAMESPACE
class QAudioSource;
class QIODevice;
QT_END_NAMESPACE

namespace sq {

// 16-bit signed mono at 16000 Hz, what the voice files hold.
QAudioFormat tasmeeVoiceFormat();

class MicrophoneVoiceRecorder final : public TasmeeVoiceRecorder
{
public:
    MicrophoneVoiceRecorder(TasmeeVoiceStore& store, QAudioDevice input, std::function<bool()> keepRecordings = {});
    ~MicrophoneVoiceRecorder() override;

    // Refused without an input, or with one that cannot record the voice's format or does
    // not start.
    bool start(const QString& sittingId) override;
    // Takes what the input still holds, then closes it.
    QFuture<std::optional<qint64>> stop() override;
    QString sourceLabel() const override;

    // Records what `source` delivers, as start() does with the input's stream; the source
    // stays its owner's. Tests feed it their own stream.
    bool startFrom(const QString& sittingId, QIODevice* source);

private:
    void take();
    void closeSource();

    QAudioDevice m_input;
    std::unique_ptr<QAudioSource> m_audio;
    QPointer<QIODevice> m_source;
    QMetaObject::Connection m_readyRead;
    // A stream may hand over half a sample; it waits here for its other byte.
    QByteArray m_halfSample;
};

// The audio input a sitting would record from: the default input, else the first one listed;
// none on a machine without one.
QAudioDevice tasmeeAudioInput();

// The recorder a sitting gets on a machine whose input is `input`: the microphone when there is
// one, else the WAV file at `wavPath` stands in for it.
std::unique_ptr<TasmeeVoiceRecorder> makeTasmeeVoiceRecorder(TasmeeVoiceStore& store, const QAudioDevice& input,
                                                             const QString& wavPath,
                                                             std::function<bool()> keepRecordings = {});

} // namespace sq
