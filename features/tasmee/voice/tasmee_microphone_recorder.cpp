/*
 * Records a sitting's voice from an audio input. start() checks the device and the id, opens the
 * source and hands its stream to startFrom(), which begins the base recording and listens for
 * readyRead. From then on take() moves the stream's bytes into append(), cut at sample boundaries.
 * stop() drains the stream and closes it before it finishes the base recording. The factory at the
 * end picks this recorder or the WAV one by whether the given device is null.
 */
#include "features/tasmee/voice/tasmee_microphone_recorder.h"

#include "core/platform/debug_log.h"

#include <QtCore/QIODevice>
#include <QtMultimedia/QAudioSource>
#include <QtMultimedia/QMediaDevices>

namespace sq {

QAudioFormat tasmeeVoiceFormat()
{
    QAudioFormat format;
    format.setSampleRate(16000);
    format.setChannelCount(1);
    // One channel of Int16 makes a sample two bytes, which take() counts on when it splits the
    // stream; a second of voice is 32000 bytes.
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

MicrophoneVoiceRecorder::MicrophoneVoiceRecorder(TasmeeVoiceStore& store, QAudioDevice input,
                                                 std::function<bool()> keepRecordings)
    : TasmeeVoiceRecorder(store, std::move(keepRecordings))
    , m_input(std::move(input))
{
}

MicrophoneVoiceRecorder::~MicrophoneVoiceRecorder()
{
    // The samples taken so far still reach the file through the store's chain.
    if (recording())
        stop();
    // Still needed when nothing is recording: the base's finish() is public and ends a recording
    // without closing the input.
    closeSource();
}

bool MicrophoneVoiceRecorder::start(const QString& sittingId)
{
    if (recording())
        return false;
    setRefusal({});
    if (m_input.isNull()) {
        setRefusal(QStringLiteral("لا يوجد ميكروفون على هذا الجهاز"));
        return false;
    }
    const QAudioFormat format = tasmeeVoiceFormat();
    if (!m_input.isFormatSupported(format)) {
        setRefusal(QStringLiteral("الميكروفون لا يسجّل صوتًا أحاديًا بتردد 16000 هرتز و16 بت"));
        return false;
    }
    // Not even a moment of the microphone for an id that names no file.
    if (!voiceStore().fileFor(sittingId))
        return false;
    m_audio = std::make_unique<QAudioSource>(m_input, format);
    // The source is sender and context at once, so the connection ends with it and the captured
    // pointer cannot outlive it. An ordinary stop carries NoError and is not logged.
    QObject::connect(m_audio.get(), &QAudioSource::stateChanged, m_audio.get(), [audio = m_audio.get()](QAudio::State state) {
        if (state == QAudio::StoppedState && audio->error() != QAudio::NoError)
            debugLog(u"[TasmeeHistory] ", QStringLiteral("the microphone stopped, error %1").arg(int(audio->error())));
    });
    QIODevice* stream = m_audio->start();
    if (!stream || m_audio->error() != QAudio::NoError) {
        setRefusal(QStringLiteral("تعذّر فتح الميكروفون"));
        closeSource();
        return false;
    }
    // The input is already open here, so a recording that does not begin has to close it again.
    if (!startFrom(sittingId, stream)) {
        closeSource();
        return false;
    }
    return true;
}

bool MicrophoneVoiceRecorder::startFrom(const QString& sittingId, QIODevice* source)
{
    setRefusal({});
    // begin() comes last, so a null source leaves no recording running and no file truncated.
    if (!source || !begin(sittingId))
        return false;
    m_source = source;
    // A byte left from an earlier recording would shift each sample of this one.
    m_halfSample.clear();
    m_readyRead = QObject::connect(source, &QIODevice::readyRead, source, [this] { take(); });
    // Bytes that arrived before the connection may not be announced again, so they are read now.
    take();
    return true;
}

void MicrophoneVoiceRecorder::take()
{
    if (!m_source)
        return;
    // Five bytes give two samples and one byte held; three more then make four bytes, two whole
    // samples. Dropping the odd byte would pair the wrong halves from there on.
    QByteArray bytes = m_halfSample + m_source->readAll();
    m_halfSample.clear();
    if (bytes.size() % 2 != 0) {
        m_halfSample = bytes.right(1);
        bytes.chop(1);
    }
    append(bytes);
}

QFuture<std::optional<qint64>> MicrophoneVoiceRecorder::stop()
{
    if (!recording())
        return finish();
    // Before closeSource(), which forgets the stream, and before finish(), after which append()
    // ignores what it is given.
    take();
    closeSource();
    // A lone byte at the end is no sample.
    m_halfSample.clear();
    return finish();
}

void MicrophoneVoiceRecorder::closeSource()
{
    // Cut off first, so that nothing m_audio->stop() sets off can reach take(). A stream given
    // straight to startFrom() is only let go, not closed.
    QObject::disconnect(m_readyRead);
    m_source = nullptr;
    if (m_audio) {
        m_audio->stop();
        m_audio.reset();
    }
}

QString MicrophoneVoiceRecorder::sourceLabel() const
{
    return QStringLiteral("التسجيل من الميكروفون: %1").arg(m_input.description());
}

QAudioDevice tasmeeAudioInput()
{
    const QAudioDevice preferred = QMediaDevices::defaultAudioInput();
    if (!preferred.isNull())
        return preferred;
    // value(0) of an empty list is a null device, which makeTasmeeVoiceRecorder() answers with the
    // WAV recorder.
    return QMediaDevices::audioInputs().value(0);
}

std::unique_ptr<TasmeeVoiceRecorder> makeTasmeeVoiceRecorder(TasmeeVoiceStore& store, const QAudioDevice& input,
                                                             const QString& wavPath, std::function<bool()> keepRecordings)
{
    if (!input.isNull())
        return std::make_unique<MicrophoneVoiceRecorder>(store, input, std::move(keepRecordings));
    return std::make_unique<WavFileVoiceRecorder>(store, wavPath, std::move(keepRecordings));
}

} // namespace sq
