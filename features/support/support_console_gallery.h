#pragma once

// The support controller's test screen (SQ_GALLERY=support_console in test mode), over the
// real controller and the sync service SQ_SYNC_SERVER names: the thread, its marks, the unread
// count and the last error; each pending message with its state, attempts and progress; a
// line to send, with the file SQ_GALLERY_ATTACH names; and the watch switch.

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

namespace sq {

class SupportController;

class SupportConsoleGallery : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* controller READ controller NOTIFY controllerChanged)
    Q_PROPERTY(QString attachPath READ attachPath CONSTANT)
    Q_PROPERTY(QString failure READ failure NOTIFY controllerChanged)

public:
    explicit SupportConsoleGallery(QObject* parent = nullptr);

    QObject* controller() const;
    QString attachPath() const { return m_attachPath; }
    QString failure() const { return m_failure; }
    // Takes the application's controller and starts it.
    Q_INVOKABLE void start();

signals:
    void controllerChanged();

private:
    SupportController* m_controller = nullptr;
    QString m_attachPath;
    QString m_failure;
};

} // namespace sq
