/*
 * Keeps one opening of the sheet in step with its services. Each read of the panel starts in
 * panelInputs, which samples the reader, the downloads and the engine, and goes through panelView
 * to the map the views draw. A press runs that chain again at the tap and sends at most one
 * command, so it acts on the state of that moment and not on what was last drawn. Changes travel
 * back through the set-up state's changed signal, relayed as panelChanged. The reader, downloads
 * and engine may each be null here.
 */
#include "features/quran/listening/listening_sheet_session.h"

namespace sq {

ListeningSheetSession::ListeningSheetSession(ListeningSetupServices services, ListeningPanelCommands& commands,
                                             ListeningTafsirAudio* tafsir, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_commands(commands)
    , m_state(std::make_unique<ListeningSetupState>(services))
{
    // A null tafsir leaves m_tafsir empty and tafsir() returns null; otherwise the section keeps a
    // reference, so the caller's object must outlive this session.
    if (tafsir)
        m_tafsir = std::make_unique<ListeningTafsirSection>(*tafsir);
    // Runs before the connection below, so signals emitted while seeding are not relayed as
    // panelChanged.
    m_state->initialise();
    m_seededWithSurahs = m_state->surahsLoaded();
    connect(m_state.get(), &ListeningSetupState::changed, this, &ListeningSheetSession::panelChanged);
}

ListeningSheetSession::~ListeningSheetSession()
{
    m_state->dismiss();
}

CurrentSurahPanelInputs ListeningSheetSession::panelInputs() const
{
    CurrentSurahPanelInputs inputs;
    const int surah = m_services.quran ? m_services.quran->currentSurah() : 0;
    // The panel needs a real surah: 0 (no reader) or 115 becomes 1, while 114 is kept.
    inputs.surah = surah >= 1 && surah <= 114 ? surah : 1;
    inputs.surahLabel = m_state->surahName(inputs.surah);
    if (m_services.downloads) {
        inputs.state = m_services.downloads->stateFor(inputs.surah);
        inputs.selectedReciterId = m_services.downloads->selectedReciterId();
    } else {
        inputs.state = SurahDownloadState::defaultFor(inputs.surah);
    }
    if (m_services.engine)
        inputs.playback = m_services.engine->playbackState();
    return inputs;
}

CurrentSurahPanelView ListeningSheetSession::panelView() const
{
    const CurrentSurahPanelInputs inputs = panelInputs();
    if (!m_services.downloads) {
        CurrentSurahPanelView view;
        view.voiceName = QStringLiteral("القارئ");
        return view;
    }
    return currentSurahPanelView(inputs, *m_services.downloads);
}

QVariantMap ListeningSheetSession::panel() const
{
    const CurrentSurahPanelInputs inputs = panelInputs();
    return currentSurahPanelMap(panelView(), inputs.surahLabel);
}

PanelPrimaryCommand ListeningSheetSession::pressPrimary()
{
    const CurrentSurahPanelInputs inputs = panelInputs();
    const CurrentSurahPanelView view = panelView();
    const PanelPrimaryCommand command = currentSurahPrimaryCommand(view, inputs.playback);
    switch (command) {
    case PanelPrimaryCommand::repair:
        m_commands.repairSurah(inputs.surah);
        break;
    case PanelPrimaryCommand::pause:
        m_commands.pause();
        break;
    case PanelPrimaryCommand::resume:
        m_commands.resume();
        break;
    case PanelPrimaryCommand::playCallback:
        // Playing is left to whoever listens to this signal; no command is sent from here.
        emit playRequested(inputs.surah);
        break;
    }
    return command;
}

std::optional<PanelAction> ListeningSheetSession::pressAction()
{
    const CurrentSurahPanelInputs inputs = panelInputs();
    const CurrentSurahPanelView view = panelView();
    if (!view.actionEnabled)
        return std::nullopt;
    switch (view.action) {
    case PanelAction::remove:
        m_commands.deleteSurah(inputs.surah);
        break;
    case PanelAction::repair:
        m_commands.repairSurah(inputs.surah);
        break;
    case PanelAction::download:
        m_commands.downloadSurah(inputs.surah);
        break;
    }
    return view.action;
}

void ListeningSheetSession::engineChanged()
{
    QVariantList seen;
    // With no engine the list stays empty and equals the initial m_engineSeen, so only the panel
    // comparison below decides. With one, the first call compares nine values with none and
    // refreshes in full.
    if (m_services.engine) {
        const QuranAudioPlaybackState state = m_services.engine->playbackState();
        seen << int(state.status) << state.voiceId << state.surahOrZero() << state.ayahOrZero() << state.playbackSpeed
             << state.reconnecting << state.errorText() << qint64(state.queueIndex) << state.talqeenActive;
    }
    const QVariantMap shown = panel();
    if (seen == m_engineSeen) {
        // A position report moves at most the playing surah's progress in the panel: the panel
        // alone is drawn again, not the whole sheet.
        if (shown != m_panelSeen) {
            m_panelSeen = shown;
            emit panelChanged();
        }
        return;
    }
    m_engineSeen = seen;
    m_panelSeen = shown;
    refresh();
}

void ListeningSheetSession::refresh()
{
    // Opened before the reader's surahs were read: the choices are seeded again once they are
    // (nothing could be chosen meanwhile, the sheet showed only its loading line).
    if (!m_seededWithSurahs && m_state->surahsLoaded()) {
        m_seededWithSurahs = true;
        m_state->initialise();
        return;
    }
    // Emitted on the state's behalf: its own listeners redraw, and the constructor's connection
    // turns it into panelChanged as well.
    emit m_state->changed();
    if (m_tafsir)
        m_tafsir->refresh();
}

} // namespace sq
