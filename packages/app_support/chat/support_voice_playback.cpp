/*
 * Plays and pauses one voice attachment through toggle(). The first play() makes the player, gets
 * the address and sets the source; after that succeeds, later plays reuse both. play() is a
 * coroutine, so a tap may change m_playing while it waits, and the flag is read again before
 * playback begins. Errors caught on the way go to failed(), which logs them and clears the flag.
 */
#include "packages/app_support/chat/support_voice_playback.h"

#include "core/async/when_finished.h"
#include "core/audio/mpv_audio_player.h"
#include "core/platform/debug_log.h"
#include "packages/app_support/chat/support_chat_state.h"

#include <QtCore/QUrl>

#include <chrono>

namespace sq {

namespace {

SupportVoicePlayback::PlayerFactory& playerFactory()
{
    static SupportVoicePlayback::PlayerFactory factory;
    return factory;
}

QString errorText(std::exception_ptr error)
{
    try {
        // Rethrowing is how the message is reached through an exception_ptr; a type outside
        // std::exception gets the fixed text below.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return QStringLiteral("unknown error");
}

constexpr std::chrono::milliseconds kOpenLimit{20'000};

} // namespace

SupportVoicePlayback::SupportVoicePlayback(QObject* parent)
    : QObject(parent)
{
}

SupportVoicePlayback::~SupportVoicePlayback()
{
    // play() waits under this lifetime, so it ends before the player and the other members go.
    m_life.end();
    // The view goes: its player stops with it.
    if (m_player)
        m_player->stop();
}

void SupportVoicePlayback::setPlayerFactory(PlayerFactory factory)
{
    playerFactory() = std::move(factory);
}

QObject* SupportVoicePlayback::chatObject() const
{
    return m_chat.data();
}

void SupportVoicePlayback::setChatObject(QObject* chat)
{
    m_chat = qobject_cast<SupportChatState*>(chat);
    emit changed();
}

void SupportVoicePlayback::setAttachmentId(const QString& id)
{
    if (id == m_attachmentId)
        return;
    m_attachmentId = id;
    emit changed();
}

void SupportVoicePlayback::setPlaying(bool playing)
{
    if (playing == m_playing)
        return;
    m_playing = playing;
    emit changed();
}

void SupportVoicePlayback::failed(const QString& what)
{
    debugLog(u"[Support] ", QStringLiteral("voice message play failed: ") + what);
    setPlaying(false);
}

void SupportVoicePlayback::toggle()
{
    if (m_playing) {
        // Clearing the flag also reaches a play() that is still waiting for its address: it sees
        // the flag and does not start the sound.
        setPlaying(false);
        if (m_player)
            m_player->pause();
        return;
    }
    play();
}

CoFuture<void> SupportVoicePlayback::play()
{
    try {
        if (!m_player) {
            PlayerFactory& factory = playerFactory();
            m_player = factory ? factory() : std::make_unique<MpvAudioPlayer>();
            // Connected once, together with making the player, so repeated plays do not add
            // handlers.
            connect(m_player.get(), &AudioPlayer::playerStateChanged, this, [this](bool, AudioProcessingState state) {
                if (state != AudioProcessingState::completed)
                    return;
                // Back to the start, paused: the next tap plays from the beginning.
                setPlaying(false);
                m_player->seek(AudioTime(0));
                m_player->pause();
            });
        }
        // Set before the waits, so that the control changes at once and a tap during loading means
        // pause.
        setPlaying(true);
        if (!m_sourceSet) {
            SupportChatState* chat = m_chat.data();
            // A loader that has been set needs no chat.
            if (!m_loader && !chat)
                throw Error(QStringLiteral("no conversation"));
            const QString id = m_attachmentId;
            QFuture<QUrl> loading = m_loader ? m_loader(id) : chat->fileAddress(id);
            const QUrl address = co_await awaitWhile(m_life, std::move(loading));
            const AudioSource source = AudioSource::stream(address);
            co_await awaitWhile(m_life, m_player->setSource(source, kOpenLimit));
            // Marked only after setSource() has succeeded, so a failed load lets the next tap ask
            // for the address again.
            m_sourceSet = true;
        }
        if (!m_playing)
            co_return; // paused while the address came
        whenFinished(this, m_player->play(), [](SupportVoicePlayback& self, QFuture<void> done) {
            try {
                // The future is finished by now; the call is there to rethrow an exception it may
                // hold.
                done.waitForFinished();
            } catch (...) {
                self.failed(errorText(std::current_exception()));
            }
        });
    } catch (...) {
        failed(errorText(std::current_exception()));
    }
}

} // namespace sq
