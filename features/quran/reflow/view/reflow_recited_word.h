#pragma once

// What the reflowed text shows of the recitation: the recited ayah's wash, from the playback
// service's state and the "reader_audio_ayah_highlight" setting, handed to its view on every
// change. One per view, made when a playback service is registered, gone with the view.
// UI thread only.

#include "features/quran/overlays/recited_ayah.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <optional>

namespace sq {

class QuranAudioService;
class ReflowReaderView;
class SettingsController;

class ReflowRecitedWord : public QObject
{
    Q_OBJECT

public:
    ReflowRecitedWord(ReflowReaderView* view, QuranAudioService* audio, SettingsController* settings);

    // The wash for a state: none without an ayah, while idle or failed, or with the setting off.
    static std::optional<RecitedAyah> washOf(const QuranAudioPlaybackState& state, bool highlightOn);
    const std::optional<RecitedAyah>& wash() const { return m_wash; }

private:
    void refresh();

    ReflowReaderView* m_view;
    QPointer<QuranAudioService> m_audio;
    QPointer<SettingsController> m_settings;
    std::optional<RecitedAyah> m_wash;
};

} // namespace sq
