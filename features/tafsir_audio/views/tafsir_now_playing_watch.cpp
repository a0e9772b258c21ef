/*
 * Reduces the engine's stream of states to the moments when the heard passage or the status
 * changes. Each state runs tick, which asks the service what is playing and compares the answer
 * with the stored pair; service changes are passed straight on as serviceChanged.
 */
#include "features/tafsir_audio/views/tafsir_now_playing_watch.h"

#include "features/tafsir_audio/tafsir_access.h"
#include "features/tafsir_audio/tafsir_audio_controller.h"
#include "packages/quran_audio/quran_audio_service.h"

#include <QtCore/QVariantMap>

using namespace Qt::StringLiterals;

namespace sq {

TafsirNowPlayingWatch::TafsirNowPlayingWatch(QObject* parent)
    : QObject(parent)
    , m_controller(tafsirAudioController())
{
    if (!m_controller)
        return;
    connect(&m_controller->audio(), &TafsirAudio::changed, this, &TafsirNowPlayingWatch::serviceChanged);
    connect(&m_controller->engine(), &QuranAudioService::stateChanged, this, &TafsirNowPlayingWatch::tick);
    // Fills the first pair at once. m_status is still none here, so this tick counts as a change,
    // but an owner's connections come later and miss its signal.
    tick();
}

void TafsirNowPlayingWatch::tick()
{
    if (!m_controller)
        return;
    const QuranAudioPlaybackState& state = m_controller->engine().currentState();
    std::optional<TafsirNowPlaying> now = m_controller->audio().nowPlaying(state);
    if (now == m_now && m_status == state.status)
        return;
    // Both halves are stored before changed is emitted, so a listener reads a matching passage and
    // status.
    m_now = std::move(now);
    m_status = state.status;
    ++m_changes;
    emit changed();
}

QVariant TafsirNowPlayingWatch::nowPlayingValue() const
{
    if (!m_now)
        return {};
    return QVariantMap{{u"voiceId"_s, m_now->voice.id},
                       {u"voiceName"_s, m_now->voice.name},
                       {u"surah"_s, m_now->surah},
                       {u"phase"_s, tafsirPhaseName(m_now->phase)},
                       {u"firstAyah"_s, m_now->fromAyah.value_or(0)},
                       {u"lastAyah"_s, m_now->toAyah.value_or(0)}};
}

} // namespace sq
