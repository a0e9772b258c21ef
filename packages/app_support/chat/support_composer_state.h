#pragma once

// The composer of the support chat: the drafts waiting to go with the next message, the
// attachments picked (their type from the extension table alone, their size checked by kind),
// the queue that checks picked videos one at a time, the voice recording with its one-second
// ticker and its five-minute limit, and the send, which keeps the drafts added while it ran.
// The screen makes one and closes it when it goes: a recording is discarded, the queue
// cancelled and the files the composer made deleted. UI thread.

#include "core/async/clock.h"
#include "core/async/co_future.h"
#include "packages/app_support/chat/support_video.h"
#include "packages/app_support/chat/support_voice_recorder.h"
#include "packages/app_support/support_controller.h"

#include <QtCore/QFuture>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace sq {

class SupportChatState;

class SupportComposerState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* chat READ chatObject WRITE setChatObject NOTIFY chatChanged)
    // The drafts in order: name, kind, source (the local file's address), temporary.
    Q_PROPERTY(QVariantList drafts READ draftList NOTIFY changed)
    Q_PROPERTY(bool recording READ recording NOTIFY changed)
    Q_PROPERTY(QString recordingText READ recordingText NOTIFY changed)
    // A video is being checked: the video row shows.
    Q_PROPERTY(bool examining READ examining NOTIFY changed)
    Q_PROPERTY(QString examiningText READ examiningText NOTIFY changed)
    Q_PROPERTY(double examiningProgress READ examiningProgress NOTIFY changed)
    Q_PROPERTY(bool cancelRequested READ cancelRequested NOTIFY changed)

public:
    enum MainButton { Stop, Send, Mic };
    Q_ENUM(MainButton)

    using VideoPreparer = std::function<QFuture<SupportVideoOutcome>(const SupportDraftFile&, std::function<bool()>)>;

    explicit SupportComposerState(QObject* parent = nullptr);
    ~SupportComposerState() override;

    QObject* chatObject() const;
    void setChatObject(QObject* chat);

    const QList<SupportDraftFile>& draftFiles() const { return m_drafts; }
    QVariantList draftList() const;
    bool recording() const { return m_recording; }
    QString recordingText() const;
    bool examining() const { return m_progress.has_value(); }
    QString examiningText() const;
    double examiningProgress() const { return m_progress.value_or(0); }
    bool cancelRequested() const { return m_cancelRequested; }
    bool isOpen() const { return m_open; }

    // Set before use (tests); the system clock, the file-fed recorder over the sample recording
    // named by SQ_SUPPORT_VOICE_SAMPLE, the temporary folder and prepareSupportVideo otherwise.
    void setClock(Clock* clock) { m_clock = clock; }
    void setRecorderFactory(SupportVoiceRecorder::BackendFactory factory);
    void setTemporaryFolder(const QString& folder) { m_temporaryFolder = folder; }
    void setVideoPreparer(VideoPreparer preparer) { m_preparer = std::move(preparer); }

    // The main button for the text in the field.
    Q_INVOKABLE int mainButton(const QString& text) const;
    // Whether its send case may be pressed now.
    Q_INVOKABLE bool canSend(const QString& text) const;
    // Picked files (addresses of local files, or paths), in the picker's order.
    Q_INVOKABLE void attachFiles(const QVariant& files);
    void attach(const QList<SupportDraftFile>& drafts);
    Q_INVOKABLE void removeDraft(int index);
    // Sends the text and the drafts as one message; false (nothing done) while a send runs or a
    // video is checked, or when there is nothing to send. sent() follows a send that was taken.
    Q_INVOKABLE bool send(const QString& text);
    Q_INVOKABLE void startRecording();
    Q_INVOKABLE void stopRecording();
    Q_INVOKABLE void cancelRecording();
    Q_INVOKABLE void cancelExamination();
    // The screen goes.
    Q_INVOKABLE void close();

    // A draft described as a picked file: its name, its type from the table, its kind.
    static SupportDraftFile pickedDraft(const QString& path);

signals:
    void chatChanged();
    void changed();
    void notice(const QString& text);
    void sent();

private:
    SupportVoiceRecorder& recorder();
    Clock& clock() const { return m_clock ? *m_clock : Clock::system(); }
    void append(const SupportDraftFile& file);
    void tick();
    void stopTicker();
    CoFuture<void> examine();
    static void deleteFile(const SupportDraftFile& file);

    QPointer<SupportChatState> m_chat;
    Clock* m_clock = nullptr;
    SupportVoiceRecorder::BackendFactory m_factory;
    std::unique_ptr<SupportVoiceRecorder> m_recorder;
    QString m_temporaryFolder;
    VideoPreparer m_preparer;
    QList<SupportDraftFile> m_drafts;
    QList<quint64> m_serials;
    // The drafts of the send that runs.
    QList<quint64> m_inFlight;
    quint64 m_nextSerial = 1;
    QList<SupportDraftFile> m_videoQueue;
    std::optional<double> m_progress;
    bool m_examiningRun = false;
    bool m_cancelRequested = false;
    bool m_recording = false;
    qint64 m_recordingStartMs = 0;
    TimerHandle m_ticker;
    bool m_open = true;
    CoLifetime m_life;
};

} // namespace sq
