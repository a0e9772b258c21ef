#pragma once

// What a sent video's bubble binds: its size in the space it has, its caption and accessible
// name, its poster's address, and its phase while the system's player is handed the video's
// address (idle, opening, failed, with a retry). UI thread.

#include "packages/app_support/support_models.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtCore/QUrl>
#include <QtQml/qqmlregistration.h>

namespace sq {

class SupportChatState;

class SupportVideoState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* chat READ chatObject WRITE setChatObject NOTIFY changed)
    Q_PROPERTY(QString attachmentId READ attachmentId WRITE setAttachmentId NOTIFY changed)
    Q_PROPERTY(Phase phase READ phase NOTIFY changed)
    Q_PROPERTY(QString caption READ caption NOTIFY changed)
    Q_PROPERTY(QString accessibleName READ accessibleName NOTIFY changed)
    Q_PROPERTY(QUrl posterAddress READ posterAddress NOTIFY changed)

public:
    enum Phase { Idle, Opening, Failed };
    Q_ENUM(Phase)

    explicit SupportVideoState(QObject* parent = nullptr);

    QObject* chatObject() const;
    void setChatObject(QObject* chat);
    QString attachmentId() const { return m_attachmentId; }
    void setAttachmentId(const QString& id);
    Phase phase() const { return m_phase; }
    QString caption() const;
    QString accessibleName() const;
    QUrl posterAddress() const { return m_poster; }

    // The bubble's size in that width (0 or less: unbounded).
    Q_INVOKABLE QSizeF bubbleSize(double availableWidth) const;
    // Hands the video's address to the system's player; ignored while opening.
    Q_INVOKABLE void play();

signals:
    void changed();

private:
    void lookUp();

    QPointer<SupportChatState> m_chat;
    QString m_attachmentId;
    SupportAttachment m_attachment;
    bool m_known = false;
    Phase m_phase = Idle;
    QUrl m_poster;
};

} // namespace sq
