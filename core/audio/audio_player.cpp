/*
 * Turns player states, failures and sources into text; the exceptions also keep the bare code and
 * message, so a caller need not parse the composed text.
 */
#include "core/audio/audio_player.h"

namespace sq {

QString toString(AudioProcessingState state)
{
    switch (state) {
    case AudioProcessingState::idle: return QStringLiteral("idle");
    case AudioProcessingState::loading: return QStringLiteral("loading");
    case AudioProcessingState::buffering: return QStringLiteral("buffering");
    case AudioProcessingState::ready: return QStringLiteral("ready");
    case AudioProcessingState::completed: return QStringLiteral("completed");
    }
    return {};
}

AudioPlayerException::AudioPlayerException(int code, const QString& message)
    : Error(QStringLiteral("audio player error %1: %2").arg(code).arg(message))
    , m_code(code)
    , m_playerMessage(message)
{
}

AudioPlatformException::AudioPlatformException(const QString& code, const QString& message)
    : Error(code + QStringLiteral(": ") + message)
    , m_code(code)
    , m_platformMessage(message)
{
}

QString AudioSource::describe() const
{
    // The user info and the query may hold credentials or tokens, so they stay out of the text: a
    // stream ending in a.mp3?k=1 is described as ending in a.mp3.
    return kind == Kind::stream ? url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery) : path;
}

} // namespace sq
