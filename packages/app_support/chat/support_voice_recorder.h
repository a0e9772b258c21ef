#pragma once

// The voice messages of the support chat: the recorder the composer starts, stops, cancels and
// disposes with its screen, over a VoiceRecorderBackend (the platform's recorder). Two quick
// starts share one start; every step looks again whether the recorder was disposed while it
// waited, so a recording that finishes starting after its screen closed is cancelled. UI thread.

#include "core/async/co_future.h"
#include "core/async/shared_result.h"

#include <QtCore/QFuture>
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>

namespace sq {

// What a recording is written as.
struct SupportVoiceFormat
{
    QString container = QStringLiteral("mp4");
    QString codec = QStringLiteral("aac-lc");
    int bitRate = 64'000;
    int sampleRate = 44'100;
    int channels = 1;
    // Gain control, echo cancellation and noise suppression stay off.
    bool processing = false;
};

// The platform's recorder. A failure of any step is a failed future.
class VoiceRecorderBackend
{
public:
    virtual ~VoiceRecorderBackend() = default;
    // Whether the microphone may be used (there is one, and access is granted).
    virtual QFuture<bool> hasPermission() = 0;
    virtual QFuture<void> start(const QString& path, const SupportVoiceFormat& format) = 0;
    // Ends the recording; the file written, when there is one.
    virtual QFuture<std::optional<QString>> stop() = 0;
    // Ends the recording and deletes what it wrote.
    virtual QFuture<void> cancel() = 0;
    virtual QFuture<void> dispose() = 0;
};

enum class SupportVoiceStart { started, denied, abandoned };

class SupportVoiceRecorder
{
public:
    using BackendFactory = std::function<std::unique_ptr<VoiceRecorderBackend>()>;
    using FolderProvider = std::function<QFuture<QString>()>;
    using Now = std::function<qint64()>;

    SupportVoiceRecorder(BackendFactory factory, FolderProvider temporaryFolder, Now nowMs);
    ~SupportVoiceRecorder();
    SupportVoiceRecorder(const SupportVoiceRecorder&) = delete;
    SupportVoiceRecorder& operator=(const SupportVoiceRecorder&) = delete;

    QFuture<SupportVoiceStart> start();
    // The recorded file's path; none when nothing was recording or the platform failed.
    QFuture<std::optional<QString>> stop();
    QFuture<void> cancel();
    // Once; later calls finish at once. A recording still running is discarded.
    QFuture<void> dispose();

    bool recording() const { return m_recording; }
    bool disposed() const { return m_disposed; }

    // "support-voice-<ms>.m4a" in the folder.
    static QString recordingPath(const QString& folder, qint64 nowMs);

private:
    CoFuture<SupportVoiceStart> startSteps();
    CoFuture<void> disposeSteps();

    BackendFactory m_factory;
    FolderProvider m_folder;
    Now m_now;
    std::unique_ptr<VoiceRecorderBackend> m_backend;
    std::shared_ptr<SharedResult<SupportVoiceStart>> m_starting;
    std::shared_ptr<SharedResult<bool>> m_disposing;
    bool m_disposed = false;
    bool m_recording = false;
    CoLifetime m_life;
};

// The recorder of a machine without a microphone: a start notes the path, a stop copies the
// sample recording there (a file in the recorder's own format), a cancel deletes it. Allowed
// whenever the sample exists.
class FileFedVoiceRecorder final : public VoiceRecorderBackend
{
public:
    explicit FileFedVoiceRecorder(QString samplePath);

    QFuture<bool> hasPermission() override;
    QFuture<void> start(const QString& path, const SupportVoiceFormat& format) override;
    QFuture<std::optional<QString>> stop() override;
    QFuture<void> cancel() override;
    QFuture<void> dispose() override;

private:
    QString m_sample;
    QString m_path;
};

} // namespace sq
