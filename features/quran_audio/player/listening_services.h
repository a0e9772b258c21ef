#pragma once

// What the listening views reach of the rest of the program, looked up at the moment of use
// and null when absent: the engine (and its settings) through the engine port, and the
// download states and recitations through the downloads port. The real ones read the service
// registry; features/quran_audio/testing has scripted doubles.

#include "features/quran_audio/player/player_presentation.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <optional>

namespace sq {

class QuranAudioDownloadController;
class QuranAudioService;
class SettingsController;
class SurahDownloadState;

class ListeningEnginePort
{
public:
    virtual ~ListeningEnginePort() = default;
    virtual QuranAudioService* engine() const = 0;
    virtual const SettingsController* settings() const = 0;
};

class ListeningDownloadsPort : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    // False without a download controller: no download state, no recitation.
    virtual bool present() const = 0;
    virtual std::optional<PlayerSurahDownload> stateFor(int surah) const = 0;
    virtual std::optional<PlayerRecitation> recitationOf(const QString& id) const = 0;
    virtual std::optional<PlayerRecitation> selectedRecitation() const = 0;

signals:
    // A download state or the selected reciter changed.
    void changed();
};

// The registry's services.
class RegistryListeningEngine final : public ListeningEnginePort
{
public:
    QuranAudioService* engine() const override;
    const SettingsController* settings() const override;
};

// Over the registered download controller: its states of the selected voice's surahs, its
// selected voice, and the recitations the source provider knows. The controller is looked up
// at every call; the first call that finds one (or another one) follows its changes.
class RegistryListeningDownloads final : public ListeningDownloadsPort
{
    Q_OBJECT

public:
    using ListeningDownloadsPort::ListeningDownloadsPort;
    bool present() const override;
    std::optional<PlayerSurahDownload> stateFor(int surah) const override;
    std::optional<PlayerRecitation> recitationOf(const QString& id) const override;
    std::optional<PlayerRecitation> selectedRecitation() const override;

private:
    QuranAudioDownloadController* controller() const;

    mutable QPointer<QuranAudioDownloadController> m_followed;
    mutable QList<QMetaObject::Connection> m_connections;
};

// The parts of a surah's download state the player reads.
PlayerSurahDownload playerSurahDownloadOf(const SurahDownloadState& state);

} // namespace sq
