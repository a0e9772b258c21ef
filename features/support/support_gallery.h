#pragma once

// The support chat's test screen (SQ_GALLERY=support in test mode): the application's chat
// page over a controller of its own, talking to the sample sync service run in-process on
// loopback, with its store in a temporary folder (the user's conversation is never touched).
// SQ_GALLERY_SUPPORT seeds the state shown: "intro" (nothing written yet), "conversation"
// (a user line, the staff's answer, a staff message of a picture and a file without text, a
// user picture and its answer), "offline" (a message waiting while the service is down), "blocked" (the
// device refused), "failed" (a file the service will not take), "uploading" (a large file
// under way behind which a line waits), "drafts" (the conversation with a picture, a document and
// a recording waiting in the composer), "recording" (a voice message being recorded) or "video"
// (a sent video and voice message). SQ_GALLERY_DARK=1 gives the dark palette. The lines
// the user "wrote" are samples and say so.

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace sq {

class SupportController;

class SupportGallery : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* controller READ controllerObject NOTIFY readyChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)
    // SQ_GALLERY_SUPPORT unless set before start().
    Q_PROPERTY(QString seed READ seed WRITE setSeed NOTIFY seedChanged)
    Q_PROPERTY(QString failure READ failure NOTIFY readyChanged)
    // What the composer is handed once the page shows: files to attach, and whether to record.
    Q_PROPERTY(QStringList composerFiles READ composerFiles NOTIFY readyChanged)
    Q_PROPERTY(bool composerRecording READ composerRecording NOTIFY readyChanged)

public:
    explicit SupportGallery(QObject* parent = nullptr);
    ~SupportGallery() override;

    // The palette SQ_GALLERY_DARK asks for; before the window loads.
    static void prepare();
    static QStringList seeds();

    QObject* controllerObject() const;
    bool ready() const { return m_ready; }
    QString seed() const { return m_seed; }
    void setSeed(const QString& seed);
    QString failure() const { return m_failure; }
    QStringList composerFiles() const;
    bool composerRecording() const;

    // Makes the service and the controller and seeds the state; `ready` once it is shown.
    Q_INVOKABLE void start();

signals:
    void readyChanged();
    void seedChanged();

private:
    struct World;
    void finish(const QString& failure);

    QString m_seed;
    std::unique_ptr<World> m_world;
    bool m_ready = false;
    QString m_failure;
};

} // namespace sq
