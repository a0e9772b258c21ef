#pragma once

// The play control of one voice or audio attachment in a bubble: a tap plays or pauses; the
// player is made on the first play and kept for the life of the view, its source set once from
// the attachment's address (the process's address cache); the end goes back to the start
// paused, so that the next tap plays from the beginning. A failure is logged and leaves the
// control in its play state. Several may play at once. UI thread.

#include "core/async/co_future.h"
#include "core/audio/audio_player.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace sq {

class SupportChatState;

class SupportVoicePlayback : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* chat READ chatObject WRITE setChatObject NOTIFY changed)
    Q_PROPERTY(QString attachmentId READ attachmentId WRITE setAttachmentId NOTIFY changed)
    Q_PROPERTY(bool playing READ playing NOTIFY changed)

public:
    using PlayerFactory = std::function<std::unique_ptr<AudioPlayer>()>;
    using AddressLoader = std::function<QFuture<QUrl>(const QString& attachmentId)>;

    explicit SupportVoicePlayback(QObject* parent = nullptr);
    ~SupportVoicePlayback() override;

    // The players every control makes from now on (tests); the libmpv player when none is set.
    static void setPlayerFactory(PlayerFactory factory);

    QObject* chatObject() const;
    void setChatObject(QObject* chat);
    QString attachmentId() const { return m_attachmentId; }
    void setAttachmentId(const QString& id);
    bool playing() const { return m_playing; }
    AudioPlayer* player() const { return m_player.get(); }
    // Where the address comes from; the chat's address cache when none is set.
    void setAddressLoader(AddressLoader loader) { m_loader = std::move(loader); }

    Q_INVOKABLE void toggle();

signals:
    void changed();

private:
    CoFuture<void> play();
    void setPlaying(bool playing);
    void failed(const QString& what);

    QPointer<SupportChatState> m_chat;
    QString m_attachmentId;
    std::unique_ptr<AudioPlayer> m_player;
    AddressLoader m_loader;
    bool m_sourceSet = false;
    bool m_playing = false;
    CoLifetime m_life;
};

} // namespace sq
