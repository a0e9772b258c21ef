#include "features/quran/reflow/view/reflow_recited_word.h"

#include "core/settings/settings_controller.h"
#include "features/quran/reflow/view/reflow_reader_view.h"
#include "packages/quran_audio/quran_audio_service.h"

namespace sq {

ReflowRecitedWord::ReflowRecitedWord(ReflowReaderView* view, QuranAudioService* audio, SettingsController* settings)
    : QObject(view)
    , m_view(view)
    , m_audio(audio)
    , m_settings(settings)
{
    if (m_audio)
        connect(m_audio, &QuranAudioService::stateChanged, this, &ReflowRecitedWord::refresh);
    if (m_settings)
        connect(m_settings, &SettingsController::readerAudioAyahHighlightChanged, this, &ReflowRecitedWord::refresh);
    refresh();
}

std::optional<RecitedAyah> ReflowRecitedWord::washOf(const QuranAudioPlaybackState& state, bool highlightOn)
{
    return highlightOn ? recitedAyahOf(state) : std::nullopt;
}

void ReflowRecitedWord::refresh()
{
    const bool on = !m_settings || m_settings->readerAudioAyahHighlight();
    m_wash = m_audio ? washOf(m_audio->currentState(), on) : std::nullopt;
    m_view->setRecited(m_wash);
}

} // namespace sq
