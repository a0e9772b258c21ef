#pragma once

// The microphone recorder of a machine that has one: Qt Multimedia's capture session, audio input
// and media recorder, writing the recording format (AAC in MPEG-4). Qt 6.4 has no permission
// interface, so "may the microphone be used" means "there is an audio input"; a refused access
// shows as a recorder error, and the start fails. UI thread.

#include "packages/app_support/chat/support_voice_recorder.h"

#include <QtCore/QPromise>

#include <memory>

QT_BEGIN_NAMESPACE
class QAudioInput;
class QMediaCaptureSession;
class QMediaRecorder;
QT_END_NAMESPACE

namespace sq {

class QtMultimediaVoiceRecorder final : public VoiceRecorderBackend
{
public:
    QtMultimediaVoiceRecorder();
    ~QtMultimediaVoiceRecorder() override;

    QFuture<bool> hasPermission() override;
    QFuture<void> start(const QString& path, const SupportVoiceFormat& format) override;
    QFuture<std::optional<QString>> stop() override;
    QFuture<void> cancel() override;
    QFuture<void> dispose() override;

private:
    void release();
    void settle(const QString& error);

    std::unique_ptr<QMediaCaptureSession> m_session;
    std::unique_ptr<QAudioInput> m_input;
    std::unique_ptr<QMediaRecorder> m_recorder;
    QString m_path;
    // The step waiting for the recorder: a start waits for "recording", a stop for "stopped".
    std::shared_ptr<QPromise<void>> m_starting;
    std::shared_ptr<QPromise<std::optional<QString>>> m_stopping;
    bool m_discard = false;
};

// Which recorder the support chat's voice messages use: the sample-fed one under the test
// runner, and on a machine without an audio input when a sample recording is named; the
// microphone otherwise (which, without an input, answers that it may not be used).
enum class SupportVoiceBackendKind { fileFed, microphone };
SupportVoiceBackendKind supportVoiceBackendKind(bool testMode, bool hasAudioInput, bool sampleExists);

// The recorder of this machine by that rule; the sample is SQ_SUPPORT_VOICE_SAMPLE's file.
std::unique_ptr<VoiceRecorderBackend> makeSupportVoiceBackend();

} // namespace sq
