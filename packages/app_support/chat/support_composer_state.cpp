/*
 * Holds what the composer is preparing: draft files, a voice recording and videos under
 * examination. Picked files pass through attach(), which appends them at once or queues videos for
 * examine(); a finished recording is appended as a voice draft. send() hands a snapshot of the
 * drafts to the chat state and removes exactly those when it succeeds. Temporary files belong to
 * the composer and must be deleted once, by removal, by close() or by the end of a send. Work that
 * finishes after close() finds m_open false and only cleans up.
 */
#include "packages/app_support/chat/support_composer_state.h"

#include "core/async/ready_future.h"
#include "core/async/when_finished.h"
#include "core/platform/haptics.h"
#include "packages/app_support/chat/support_chat_state.h"
#include "packages/app_support/chat/support_media_rules.h"
#include "packages/app_support/chat/support_voice_backend_qt.h"
#include "packages/app_support/support_models.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QUrl>

#include <variant>

namespace sq {

namespace {

constexpr qint64 kTickMs = 1000;

// Gives the local path of a picked item, or an empty string that tells attachFiles() to drop it.
QString localPath(const QVariant& item)
{
    if (item.metaType() == QMetaType::fromType<QUrl>()) {
        const QUrl url = item.toUrl();
        return url.isLocalFile() ? url.toLocalFile() : QString();
    }
    // A string may be a file URL or a plain path. A scheme longer than one letter, as in "https:",
    // refuses it, while a single letter is a drive, as in "C:/a.pdf", and the text is kept as a
    // path.
    const QString text = item.toString();
    const QUrl url(text);
    if (url.isLocalFile())
        return url.toLocalFile();
    // A picked path, never an address of another scheme.
    return url.scheme().size() > 1 ? QString() : text;
}

} // namespace

SupportComposerState::SupportComposerState(QObject* parent)
    : QObject(parent)
{
}

SupportComposerState::~SupportComposerState()
{
    close();
    // examine() awaits under m_life, so it ends here, while the members that coroutine uses still
    // exist.
    m_life.end();
}

QObject* SupportComposerState::chatObject() const
{
    return m_chat.data();
}

void SupportComposerState::setChatObject(QObject* chat)
{
    auto* state = qobject_cast<SupportChatState*>(chat);
    if (state == m_chat)
        return;
    // All connections from the old chat go at once, so its changes no longer reach this composer.
    if (m_chat)
        disconnect(m_chat, nullptr, this, nullptr);
    m_chat = state;
    if (state)
        connect(state, &SupportChatState::changed, this, &SupportComposerState::changed);
    // Both signals are needed: canSend() depends on the chat as well, so the buttons must be read
    // again along with the chat property.
    emit chatChanged();
    emit changed();
}

void SupportComposerState::setRecorderFactory(SupportVoiceRecorder::BackendFactory factory)
{
    m_factory = std::move(factory);
}

SupportVoiceRecorder& SupportComposerState::recorder()
{
    // Built on first use and kept. The factory, folder and clock are taken at that moment, so
    // setting another one later does not reach this recorder, and the clock has to outlive it.
    if (!m_recorder) {
        SupportVoiceRecorder::BackendFactory factory = m_factory;
        if (!factory)
            factory = makeSupportVoiceBackend;
        const QString folder = m_temporaryFolder.isEmpty() ? QDir::tempPath() : m_temporaryFolder;
        Clock* clock = &this->clock();
        m_recorder = std::make_unique<SupportVoiceRecorder>(
            std::move(factory), [folder] { return readyFuture(folder); }, [clock] { return clock->nowMs(); });
    }
    return *m_recorder;
}

QVariantList SupportComposerState::draftList() const
{
    QVariantList list;
    for (const SupportDraftFile& draft : m_drafts) {
        list.append(QVariantMap{
            {QStringLiteral("name"), draft.name},
            {QStringLiteral("kind"), supportFileKindName(draft.kind)},
            {QStringLiteral("source"), QUrl::fromLocalFile(draft.file)},
            {QStringLiteral("temporary"), draft.temporary},
        });
    }
    return list;
}

QString SupportComposerState::recordingText() const
{
    // The time is measured from the start and not counted in ticks, so a late tick does not make
    // the clock drift.
    return m_recording ? supportRecordingText(clock().nowMs() - m_recordingStartMs) : QString();
}

QString SupportComposerState::examiningText() const
{
    return m_progress ? supportExaminingText(*m_progress) : QString();
}

int SupportComposerState::mainButton(const QString& text) const
{
    // Text of spaces alone is no content, but one draft is enough without any text.
    const bool content = !text.trimmed().isEmpty() || !m_drafts.isEmpty();
    switch (supportMainButton(m_recording, content)) {
    case SupportMainButton::stop: return Stop;
    case SupportMainButton::send: return Send;
    case SupportMainButton::mic: break;
    }
    return Mic;
}

bool SupportComposerState::canSend(const QString& text) const
{
    // A video still being examined is not a draft yet, so sending now would leave it out of the
    // message; hence the wait for the examination.
    return mainButton(text) == Send && m_chat && !m_chat->sending() && !examining();
}

SupportDraftFile SupportComposerState::pickedDraft(const QString& path)
{
    SupportDraftFile draft;
    draft.file = path;
    draft.name = supportPickedName(path);
    // The desktop's dialogs name no type, and what the system claims is never asked: the
    // type is the table's, by the name's extension.
    draft.type = supportMimeTypeForName(draft.name);
    draft.kind = supportFileKindForType(draft.type);
    draft.temporary = false;
    return draft;
}

void SupportComposerState::attachFiles(const QVariant& files)
{
    QList<SupportDraftFile> drafts;
    for (const QVariant& item : files.toList()) {
        const QString path = localPath(item);
        if (!path.isEmpty())
            drafts.append(pickedDraft(path));
    }
    attach(drafts);
}

void SupportComposerState::attach(const QList<SupportDraftFile>& drafts)
{
    if (!m_open)
        return;
    for (const SupportDraftFile& draft : drafts) {
        // Videos are not measured here, because examine() may replace the file and reports one
        // that is too large itself. One run serves the whole queue: a second beside it would share
        // m_progress and m_cancelRequested with the first.
        if (draft.kind == SupportFileKind::video) {
            m_videoQueue.append(draft);
            if (!m_examiningRun)
                examine();
            continue;
        }
        const QFileInfo info(draft.file);
        if (!info.isFile())
            continue; // a length that cannot be read drops the draft without a word
        const qint64 size = info.size();
        // The limit itself is allowed; only a larger file is refused, with a notice.
        if (size <= supportMaxBytes(draft.kind))
            append(draft);
        else
            emit notice(supportTooLargeText(draft.kind, size));
    }
    emit changed();
}

void SupportComposerState::append(const SupportDraftFile& file)
{
    m_drafts.append(file);
    // m_serials runs parallel to m_drafts, so the two must be changed together. A serial names one
    // draft for good, even when indexes shift or the same file is attached twice.
    m_serials.append(m_nextSerial++);
    emit changed();
}

void SupportComposerState::deleteFile(const SupportDraftFile& file)
{
    // Only files the composer made itself are removed; a file the user picked is left alone.
    if (file.temporary)
        QFile::remove(file.file);
}

void SupportComposerState::removeDraft(int index)
{
    if (index < 0 || index >= m_drafts.size())
        return;
    const SupportDraftFile gone = m_drafts.takeAt(index);
    const quint64 serial = m_serials.takeAt(index);
    // A file the outbox is copying now goes when the send is over.
    if (!m_inFlight.contains(serial))
        deleteFile(gone);
    emit changed();
}

bool SupportComposerState::send(const QString& text)
{
    SupportChatState* chat = m_chat.data();
    if (!chat || !m_open || !canSend(text))
        return false;
    const QList<SupportDraftFile> files = m_drafts;
    const QList<quint64> serials = m_serials;
    // Marks these files as in use, so removeDraft() and close() leave them on disk while the
    // outbox copies them.
    m_inFlight = serials;
    // The composer's own files go once the outbox holds its copies; a failed send keeps them for
    // another try, unless the screen has gone meanwhile.
    const QPointer<SupportComposerState> alive(this);
    // This step works on copies and a guarded pointer, so it can delete the temporary files even
    // after the composer is gone.
    QFuture<void> done = chat->sendMessage(text, files).then([files, alive](QFuture<void> finished) {
        bool ok = true;
        try {
            finished.waitForFinished();
        } catch (...) {
            ok = false;
        }
        if (ok || !alive || !alive->m_open) {
            for (const SupportDraftFile& file : files)
                deleteFile(file);
        }
        // Rethrows the failure, so that the step below sees it too and keeps the drafts in the
        // list.
        finished.waitForFinished(); // the send's failure goes on
    });
    whenFinished(this, done, [serials](SupportComposerState& self, QFuture<void> finished) {
        bool ok = true;
        try {
            finished.waitForFinished();
        } catch (...) {
            ok = false;
        }
        // Cleared after a failure as well, since removing a draft must then delete its file again.
        self.m_inFlight.clear();
        if (!ok || finished.isCanceled() || !self.m_open)
            return;
        // Exactly the drafts that went: those added while the send ran stay.
        for (qsizetype i = self.m_drafts.size() - 1; i >= 0; --i) {
            // Going from the end keeps the indexes still to visit valid. With serials 4 and 5 sent
            // and 6 added meanwhile, only 6 stays.
            if (serials.contains(self.m_serials.at(i))) {
                self.m_drafts.removeAt(i);
                self.m_serials.removeAt(i);
            }
        }
        emit self.changed();
        emit self.sent();
    });
    emit changed();
    return true;
}

void SupportComposerState::startRecording()
{
    // m_recording goes up only when a start has finished, so a second tap before that passes this
    // check and reaches the recorder again.
    if (!m_open || m_recording)
        return;
    whenFinished(this, recorder().start(), [](SupportComposerState& self, QFuture<SupportVoiceStart> done) {
        // The default covers a start that failed or was cancelled: it ends below without a notice.
        SupportVoiceStart outcome = SupportVoiceStart::abandoned;
        try {
            if (done.resultCount() > 0)
                outcome = done.result();
        } catch (...) {
        }
        if (!self.m_open)
            return;
        if (outcome == SupportVoiceStart::denied) {
            emit self.notice(QStringLiteral("اسمح للتطبيق باستعمال الميكروفون لتسجيل رسالة صوتية."));
            return;
        }
        if (outcome != SupportVoiceStart::started)
            return;
        Haptics::mediumImpact();
        self.m_recording = true;
        // The clock starts when the recorder has started, so time spent waiting for the microphone
        // permission is not counted.
        self.m_recordingStartMs = self.clock().nowMs();
        // Never two tickers: a start that joins another restarts the one there is.
        self.stopTicker();
        self.m_ticker = self.clock().singleShot(kTickMs, &self, [&self] { self.tick(); });
        emit self.changed();
    });
}

void SupportComposerState::tick()
{
    if (!m_recording)
        return;
    emit changed();
    // Both sides are whole minutes: 119,999 ms counts as 1 and 120,000 ms as 2. At the limit the
    // recording stops as if by hand, and no further tick is armed.
    if ((clock().nowMs() - m_recordingStartMs) / 60'000 >= kSupportVoiceLimitMs / 60'000) {
        stopRecording();
        return;
    }
    // Each timer fires once, so the ticking lasts only as long as tick() arms the next one.
    m_ticker = clock().singleShot(kTickMs, this, [this] { tick(); });
}

void SupportComposerState::stopTicker()
{
    m_ticker.cancel();
    m_ticker = TimerHandle();
}

void SupportComposerState::stopRecording()
{
    if (!m_recorder)
        return;
    stopTicker();
    whenFinished(this, m_recorder->stop(), [](SupportComposerState& self, QFuture<std::optional<QString>> done) {
        std::optional<QString> path;
        try {
            if (done.resultCount() > 0)
                path = done.result();
        } catch (...) {
        }
        // Stopped a second time because a start that finished while the stop was running may have
        // armed a new ticker.
        self.stopTicker();
        // After close() no draft list will take the recording, so its file is deleted here.
        if (!self.m_open) {
            if (path)
                QFile::remove(*path);
            return;
        }
        // Reads and lowers the flag in one step, so the changed() that append() emits already
        // shows the recording as over.
        const bool wasRecording = std::exchange(self.m_recording, false);
        // Whole seconds, rounded down: 65,400 ms gives 65, while 999 ms gives 0 and the recording
        // is thrown away as too short.
        const qint64 seconds = (self.clock().nowMs() - self.m_recordingStartMs) / 1000;
        if (path && wasRecording && seconds > 0) {
            SupportDraftFile draft;
            draft.file = *path;
            draft.name = supportVoiceDraftName(seconds);
            draft.type = QStringLiteral("audio/mp4");
            draft.kind = SupportFileKind::voice;
            // The recording is the composer's own: it goes once the outbox has its copy.
            draft.temporary = true;
            self.append(draft);
        } else if (path) {
            QFile::remove(*path);
        }
        emit self.changed();
    });
}

void SupportComposerState::cancelRecording()
{
    if (!m_recorder)
        return;
    stopTicker();
    // The recording flag stays up until the recorder has finished cancelling; after close() it is
    // already down and nothing is announced.
    whenFinished(this, m_recorder->cancel(), [](SupportComposerState& self, QFuture<void>) {
        self.stopTicker();
        if (!self.m_open)
            return;
        self.m_recording = false;
        emit self.changed();
    });
}

CoFuture<void> SupportComposerState::examine()
{
    // Raised before the first wait, so attach() sees a run in progress and only adds to the queue.
    m_examiningRun = true;
    while (!m_videoQueue.isEmpty() && m_open) {
        const SupportDraftFile video = m_videoQueue.takeFirst();
        // Reset for each video, so an earlier cancel does not stop one attached after it.
        m_cancelRequested = false;
        // Having a value, even 0, is what marks an examination: examiningText() shows text and
        // cancelExamination() acts only then.
        m_progress = 0.0;
        emit changed();
        const QPointer<SupportComposerState> self(this);
        // The preparation may ask this after the composer is gone, so it goes through a guarded
        // pointer and then answers yes.
        const std::function<bool()> cancelled = [self] { return !self || !self->m_open || self->m_cancelRequested; };
        std::optional<SupportVideoOutcome> outcome;
        try {
            QFuture<SupportVideoOutcome> preparing = m_preparer ? m_preparer(video, cancelled)
                                                                : prepareSupportVideo(video.file, cancelled, video.name, video.type);
            outcome = co_await awaitWhile(m_life, std::move(preparing));
        } catch (...) {
            outcome.reset(); // this video is skipped; the next one follows
        }
        if (!outcome)
            continue;
        // Closed while the video was being prepared: the result never became a draft, so close()
        // could not delete its temporary file and it is done here.
        if (!m_open) {
            if (const auto* ready = std::get_if<SupportVideoReady>(&*outcome); ready && ready->temporary)
                QFile::remove(ready->file);
            break;
        }
        if (const auto* ready = std::get_if<SupportVideoReady>(&*outcome)) {
            SupportDraftFile draft;
            draft.file = ready->file;
            draft.name = ready->name;
            draft.type = ready->type;
            draft.kind = SupportFileKind::video;
            // The flag comes from the outcome, not from the queued draft: a newly made file is the
            // composer's to delete, the picked original is not.
            draft.temporary = ready->temporary;
            append(draft);
        } else if (const auto* large = std::get_if<SupportVideoTooLarge>(&*outcome)) {
            emit notice(supportTooLargeText(SupportFileKind::video, large->size));
        }
    }
    m_examiningRun = false;
    // Progress is cleared once after the loop and not after each video, so a queue of several
    // reads as one examination.
    m_progress.reset();
    if (m_open)
        emit changed();
}

void SupportComposerState::cancelExamination()
{
    if (!m_progress)
        return;
    // Three steps are needed: the flag answers the running preparation, the empty queue keeps the
    // next video from starting, and the compressor is told to stop its current work.
    m_cancelRequested = true;
    m_videoQueue.clear();
    PluginSupportVideoCompressor::cancel();
    emit changed();
}

void SupportComposerState::close()
{
    if (!m_open)
        return;
    // Lowered first, because the continuations of recording, sending and examining check it to
    // learn that they should only clean up. It also makes a second close() do nothing.
    m_open = false;
    m_cancelRequested = true;
    m_videoQueue.clear();
    stopTicker();
    m_recording = false;
    if (m_recorder)
        m_recorder->dispose();
    for (qsizetype i = 0; i < m_drafts.size(); ++i) {
        // Files of a running send are left to that send's continuation, which deletes them
        // whatever the outcome because m_open is now false.
        if (!m_inFlight.contains(m_serials.at(i)))
            deleteFile(m_drafts.at(i));
    }
    m_drafts.clear();
    m_serials.clear();
}

} // namespace sq
