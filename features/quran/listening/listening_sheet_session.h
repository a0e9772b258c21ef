#pragma once

// One opening of the listening set-up sheet: its state (made and initialised when the sheet
// opens, dismissed when the sheet goes) and the current surah's panel with its commands. The
// panel follows the reader's surah, its download state for the selected voice and the engine's
// playback; its primary button repairs, pauses, resumes or asks the reader to play
// (playRequested), its action downloads, repairs or deletes. Interface thread.

#include "features/quran/listening/current_surah_audio_panel.h"
#include "features/quran/listening/listening_setup_state.h"
#include "features/quran/listening/listening_tafsir_section.h"

#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>

#include <memory>

namespace sq {

// What the panel's buttons run beyond the sheet's own ports; a missing engine makes pause and
// resume do nothing.
class ListeningPanelCommands
{
public:
    virtual ~ListeningPanelCommands() = default;
    virtual QFuture<void> pause() = 0;
    virtual QFuture<void> resume() = 0;
    virtual QFuture<void> downloadSurah(int surah) = 0;
    virtual QFuture<void> deleteSurah(int surah) = 0;
    virtual QFuture<void> repairSurah(int surah) = 0;
};

class ListeningSheetSession : public QObject
{
    Q_OBJECT

public:
    // `tafsir`: the tafsir audio of the section (none: no section).
    ListeningSheetSession(ListeningSetupServices services, ListeningPanelCommands& commands,
                          ListeningTafsirAudio* tafsir = nullptr, QObject* parent = nullptr);
    ~ListeningSheetSession() override;

    ListeningSetupState* state() const { return m_state.get(); }
    ListeningTafsirSection* tafsir() const { return m_tafsir.get(); }

    // The panel over the reader's surah as it is now.
    CurrentSurahPanelInputs panelInputs() const;
    CurrentSurahPanelView panelView() const;
    QVariantMap panel() const;

    // What a tap on the panel's primary button and on its action ran (none while the action
    // is disabled, during a download).
    PanelPrimaryCommand pressPrimary();
    std::optional<PanelAction> pressAction();

    // The downloads or the reader changed: the panel and the sheet are drawn again.
    void refresh();
    // The engine spoke: drawn again only when what the sheet shows of it changed (its status,
    // voice, surah, ayah, speed or errors); a position report redraws at most the panel (the
    // playing surah's progress).
    void engineChanged();

signals:
    void panelChanged();
    // The reader's play-from-downloads for this surah.
    void playRequested(int surah);

private:
    ListeningSetupServices m_services;
    ListeningPanelCommands& m_commands;
    std::unique_ptr<ListeningSetupState> m_state;
    std::unique_ptr<ListeningTafsirSection> m_tafsir;
    bool m_seededWithSurahs = false;
    QVariantList m_engineSeen;
    QVariantMap m_panelSeen;
};

} // namespace sq
