#include "packages/app_support/chat/support_voice_recorder.h"

#include "core/async/ready_future.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

namespace sq {

SupportVoiceRecorder::SupportVoiceRecorder(BackendFactory factory, FolderProvider temporaryFolder, Now nowMs)
    : m_factory(std::move(factory))
    , m_folder(std::move(temporaryFolder))
    , m_now(std::move(nowMs))
{
}

SupportVoiceRecorder::~SupportVoiceRecorder()
{
    m_life.end();
    // A recorder dropped without dispose still leaves no recording behind.
    if (m_backend && m_recording)
        m_backend->cancel();
}

QString SupportVoiceRecorder::recordingPath(const QString& folder, qint64 nowMs)
{
    return QDir(folder).filePath(QStringLiteral("support-voice-") + QString::number(nowMs) + QStringLiteral(".m4a"));
}

QFuture<SupportVoiceStart> SupportVoiceRecorder::start()
{
    if (m_disposed || m_recording)
        return readyFuture(SupportVoiceStart::abandoned);
    if (m_starting)
        return m_starting->future();
    auto starting = SharedResult<SupportVoiceStart>::follow(startSteps());
    m_starting = starting;
    // The start is forgotten once it is over, unless another has taken its place; a start
    // that finished at once is over before anything could join it.
    const std::shared_ptr<const bool> alive = m_life.token();
    starting->future().then([this, alive, starting](QFuture<SupportVoiceStart>) {
        if (*alive && m_starting == starting)
            m_starting.reset();
    });
    return starting->future();
}

CoFuture<SupportVoiceStart> SupportVoiceRecorder::startSteps()
{
    SupportVoiceStart outcome = SupportVoiceStart::abandoned;
    try {
        if (!m_backend)
            m_backend = m_factory ? m_factory() : nullptr;
        if (!m_backend)
            co_return SupportVoiceStart::abandoned;
        const bool allowed = co_await awaitWhile(m_life, m_backend->hasPermission());
        if (!allowed)
            co_return m_disposed ? SupportVoiceStart::abandoned : SupportVoiceStart::denied;
        if (m_disposed)
            co_return SupportVoiceStart::abandoned;
        const QString folder = co_await awaitWhile(m_life, m_folder());
        if (m_disposed)
            co_return SupportVoiceStart::abandoned;
        const QString path = recordingPath(folder, m_now());
        const SupportVoiceFormat format;
        co_await awaitWhile(m_life, m_backend->start(path, format));
        m_recording = true;
        outcome = m_disposed ? SupportVoiceStart::abandoned : SupportVoiceStart::started;
    } catch (...) {
        outcome = SupportVoiceStart::abandoned;
    }
    co_return outcome;
}

QFuture<std::optional<QString>> SupportVoiceRecorder::stop()
{
    if (!m_recording || !m_backend)
        return readyFuture(std::optional<QString>());
    m_recording = false;
    return m_backend->stop().onFailed([] { return std::optional<QString>(); });
}

QFuture<void> SupportVoiceRecorder::cancel()
{
    m_recording = false;
    if (!m_backend)
        return doneFuture();
    return m_backend->cancel().onFailed([] {});
}

QFuture<void> SupportVoiceRecorder::dispose()
{
    if (m_disposed)
        return doneFuture();
    m_disposed = true;
    return disposeSteps();
}

CoFuture<void> SupportVoiceRecorder::disposeSteps()
{
    if (m_starting) {
        // A recording that was still starting must be known before the recorder goes.
        try {
            co_await awaitWhile(m_life, m_starting->future());
        } catch (...) {
            // Its failure is no reason to keep the recorder.
        }
    }
    std::unique_ptr<VoiceRecorderBackend> backend = std::move(m_backend);
    if (!backend)
        co_return;
    const bool wasRecording = std::exchange(m_recording, false);
    if (wasRecording) {
        try {
            co_await backend->cancel();
        } catch (...) {
            // Its failure is no reason to keep the recorder.
        }
    }
    try {
        co_await backend->dispose();
    } catch (...) {
        // Its failure is no reason to keep the recorder.
    }
}

FileFedVoiceRecorder::FileFedVoiceRecorder(QString samplePath)
    : m_sample(std::move(samplePath))
{
}

QFuture<bool> FileFedVoiceRecorder::hasPermission()
{
    return readyFuture(!m_sample.isEmpty() && QFile::exists(m_sample));
}

QFuture<void> FileFedVoiceRecorder::start(const QString& path, const SupportVoiceFormat&)
{
    m_path = path;
    return doneFuture();
}

QFuture<std::optional<QString>> FileFedVoiceRecorder::stop()
{
    const QString path = std::exchange(m_path, QString());
    if (path.isEmpty())
        return readyFuture(std::optional<QString>());
    QFile::remove(path);
    if (!QFile::copy(m_sample, path))
        return readyFuture(std::optional<QString>());
    // The copy keeps the sample's read-only bits; the recording is the user's to delete.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return readyFuture(std::optional<QString>(path));
}

QFuture<void> FileFedVoiceRecorder::cancel()
{
    const QString path = std::exchange(m_path, QString());
    if (!path.isEmpty())
        QFile::remove(path);
    return doneFuture();
}

QFuture<void> FileFedVoiceRecorder::dispose()
{
    return cancel();
}

} // namespace sq
