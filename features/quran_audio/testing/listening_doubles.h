#pragma once

// Scripted stand-ins of the listening ports for the listening views' tests: an engine port
// handing out a given service and settings, and a downloads port whose states, recitations
// and presence the test sets (each change notifies, as the real controller does).

#include "features/quran_audio/player/listening_services.h"

#include <QtCore/QHash>

namespace sq::testing {

class ScriptedListeningEngine final : public ListeningEnginePort
{
public:
    QuranAudioService* service = nullptr;
    const SettingsController* settingsController = nullptr;
    QuranAudioService* engine() const override { return service; }
    const SettingsController* settings() const override { return settingsController; }
};

class ScriptedListeningDownloads final : public ListeningDownloadsPort
{
public:
    bool isPresent = true;
    QHash<int, PlayerSurahDownload> states;
    QHash<QString, PlayerRecitation> recitations;
    QString selectedId;
    mutable int asked = 0;

    bool present() const override { return isPresent; }
    std::optional<PlayerSurahDownload> stateFor(int surah) const override
    {
        ++asked;
        if (!isPresent || !states.contains(surah))
            return std::nullopt;
        return states.value(surah);
    }
    std::optional<PlayerRecitation> recitationOf(const QString& id) const override
    {
        if (!isPresent || !recitations.contains(id))
            return std::nullopt;
        return recitations.value(id);
    }
    std::optional<PlayerRecitation> selectedRecitation() const override { return recitationOf(selectedId); }

    void setState(int surah, const PlayerSurahDownload& state)
    {
        states.insert(surah, state);
        emit changed();
    }
    void clearState(int surah)
    {
        states.remove(surah);
        emit changed();
    }
};

} // namespace sq::testing
