/*
 * Records the microphone to a file through Qt Multimedia, and chooses between this recorder and
 * the file-fed one. start() and stop() each leave a promise in a member, which the recorder's
 * signals complete: reaching the recording state finishes a start, while a stop or an error goes
 * through settle(). m_discard decides whether a stop hands over the file or deletes it. Once a
 * stop is settled the Qt objects are released, and start() can be called again.
 */
#include "packages/app_support/chat/support_voice_backend_qt.h"

#include "core/async/co_future.h"
#include "core/async/ready_future.h"
#include "core/platform/error.h"
#include "core/platform/test_mode.h"

#include <QtCore/QFile>
#include <QtCore/QLoggingCategory>
#include <QtCore/QUrl>
#include <QtMultimedia/QAudioDevice>
#include <QtMultimedia/QAudioInput>
#include <QtMultimedia/QMediaCaptureSession>
#include <QtMultimedia/QMediaDevices>
#include <QtMultimedia/QMediaFormat>
#include <QtMultimedia/QMediaRecorder>

namespace sq {

namespace {

bool audioInputExists()
{
    // Qt gives a null device when the machine has no audio input.
    return !QMediaDevices::defaultAudioInput().isNull();
}

} // namespace

QtMultimediaVoiceRecorder::QtMultimediaVoiceRecorder() = default;

QtMultimediaVoiceRecorder::~QtMultimediaVoiceRecorder()
{
    // Set before settling, so that a stop still waiting deletes its file instead of handing it
    // over. release() follows because settle() calls it only when a stop was waiting.
    m_discard = true;
    settle(QStringLiteral("recorder gone"));
    release();
}

QFuture<bool> QtMultimediaVoiceRecorder::hasPermission()
{
    return readyFuture(audioInputExists());
}

QFuture<void> QtMultimediaVoiceRecorder::start(const QString& path, const SupportVoiceFormat& format)
{
    // The recorder stays from start() until a stop is settled, so a new start is also refused
    // while a stop is pending or after an error that no stop has followed.
    if (m_recorder)
        return failedFuture(Error(QStringLiteral("already recording")));
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull())
        return failedFuture(Error(QStringLiteral("no audio input")));

    m_path = path;
    m_discard = false;
    m_session = std::make_unique<QMediaCaptureSession>();
    m_input = std::make_unique<QAudioInput>(device);
    m_recorder = std::make_unique<QMediaRecorder>();
    m_session->setAudioInput(m_input.get());
    m_session->setRecorder(m_recorder.get());

    QMediaFormat container(QMediaFormat::MPEG4);
    container.setAudioCodec(QMediaFormat::AudioCodec::AAC);
    m_recorder->setMediaFormat(container);
    m_recorder->setAudioBitRate(format.bitRate);
    m_recorder->setAudioSampleRate(format.sampleRate);
    m_recorder->setAudioChannelCount(format.channels);
    m_recorder->setEncodingMode(QMediaRecorder::ConstantBitRateEncoding);
    m_recorder->setOutputLocation(QUrl::fromLocalFile(path));

    QMediaRecorder* recorder = m_recorder.get();
    // With the recorder as context object the connections end with it at the latest; release()
    // cuts them sooner, as the lambdas use this object.
    QObject::connect(recorder, &QMediaRecorder::recorderStateChanged, recorder,
                     [this](QMediaRecorder::RecorderState state) {
                         if (state == QMediaRecorder::RecordingState && m_starting) {
                             // Moved out before finishing, so m_starting is already empty if
                             // finish() leads to code that looks at it.
                             std::shared_ptr<QPromise<void>> starting = std::move(m_starting);
                             starting->finish();
                         } else if (state == QMediaRecorder::StoppedState) {
                             settle(QString());
                         }
                     });
    QObject::connect(recorder, &QMediaRecorder::errorOccurred, recorder,
                     [this](QMediaRecorder::Error, const QString& message) {
                         qWarning().noquote() << "[Support] voice recording failed:" << message;
                         // The flag outlasts this call: if no stop is waiting yet, a later stop()
                         // deletes what was written and answers with no path.
                         m_discard = true;
                         settle(message.isEmpty() ? QStringLiteral("recording failed") : message);
                     });

    m_starting = std::make_shared<QPromise<void>>();
    m_starting->start();
    // The future is taken before record(), since a state change or an error signalled during that
    // call would empty m_starting.
    QFuture<void> started = m_starting->future();
    recorder->record();
    return started;
}

// Ends the waiting steps: a start still waiting fails with the error (or, stopped before it
// began, as stopped); a stop gets the file when it is to be kept and exists.
void QtMultimediaVoiceRecorder::settle(const QString& error)
{
    // Moving a promise out empties its member, so each is finished once even though an error and
    // the stopped state may both lead here.
    if (std::shared_ptr<QPromise<void>> starting = std::move(m_starting)) {
        starting->setException(Error(error.isEmpty() ? QStringLiteral("stopped before recording") : error));
        starting->finish();
    }
    if (std::shared_ptr<QPromise<std::optional<QString>>> stopping = std::move(m_stopping)) {
        // The path is cleared along with the stop, so no later call can remove a file that was
        // handed over.
        const QString path = std::exchange(m_path, QString());
        std::optional<QString> kept;
        if (!m_discard && !path.isEmpty() && QFile::exists(path))
            kept = path;
        else if (!path.isEmpty())
            QFile::remove(path);
        stopping->addResult(kept);
        stopping->finish();
        release();
    }
}

QFuture<std::optional<QString>> QtMultimediaVoiceRecorder::stop()
{
    // Only the first stop gets the path; one made while it waits, or without a recorder, is
    // answered at once with no file.
    if (!m_recorder || m_stopping)
        return readyFuture(std::optional<QString>());
    m_stopping = std::make_shared<QPromise<std::optional<QString>>>();
    m_stopping->start();
    QFuture<std::optional<QString>> stopped = m_stopping->future();
    // A recorder that is already stopped, for instance after an error, would not signal that state
    // again, so the stop is settled directly.
    if (m_recorder->recorderState() == QMediaRecorder::StoppedState)
        settle(QString());
    else
        m_recorder->stop();
    return stopped;
}

QFuture<void> QtMultimediaVoiceRecorder::cancel()
{
    if (!m_recorder) {
        if (!m_path.isEmpty())
            QFile::remove(std::exchange(m_path, QString()));
        return doneFuture();
    }
    // Set before stop(), which may settle at once. A stop that is already waiting reads the flag
    // too and deletes its file.
    m_discard = true;
    return stop().then([](std::optional<QString>) {});
}

QFuture<void> QtMultimediaVoiceRecorder::dispose()
{
    return cancel();
}

// Called from the recorder's own signals too, so the objects go once control is back in the
// event loop.
void QtMultimediaVoiceRecorder::release()
{
    // Cut first, so that no signal reaches this object while the recorder waits for its deletion.
    if (m_recorder)
        QObject::disconnect(m_recorder.get(), nullptr, nullptr, nullptr);
    // The unique_ptr gives up the pointer and is left null, which makes a second release()
    // harmless and lets start() make new objects.
    if (m_session)
        m_session.release()->deleteLater();
    if (m_recorder)
        m_recorder.release()->deleteLater();
    if (m_input)
        m_input.release()->deleteLater();
}

SupportVoiceBackendKind supportVoiceBackendKind(bool testMode, bool hasAudioInput, bool sampleExists)
{
    // Test mode decides first, then a real input wins over a sample: with both an input and a
    // sample outside test mode, the microphone is used.
    if (testMode || (!hasAudioInput && sampleExists))
        return SupportVoiceBackendKind::fileFed;
    return SupportVoiceBackendKind::microphone;
}

std::unique_ptr<VoiceRecorderBackend> makeSupportVoiceBackend()
{
    const QString sample = qEnvironmentVariable("SQ_SUPPORT_VOICE_SAMPLE");
    const bool sampleExists = !sample.isEmpty() && QFile::exists(sample);
    // Under the test runner the audio devices are not asked at all.
    const bool testMode = isTestMode();
    const bool hasInput = !testMode && audioInputExists();
    // Test mode gives the file-fed recorder even without a sample; its hasPermission() then
    // answers false.
    if (supportVoiceBackendKind(testMode, hasInput, sampleExists) == SupportVoiceBackendKind::fileFed)
        return std::make_unique<FileFedVoiceRecorder>(sample);
    return std::make_unique<QtMultimediaVoiceRecorder>();
}

} // namespace sq
