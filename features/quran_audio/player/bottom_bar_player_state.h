#pragma once

// The reader's recitation player as its views bind it: the band (when `band` is set, the
// host giving the expanded and armed flags) or the desktop mini card. It follows the
// engine's coarse state, the listener's-turn countdown, the armed flag, the reader's surah
// and the download states, and rebuilds its presentation only on those: never because the
// position alone moved. Commands go to the engine and are not awaited; ayah steps ask the
// host first. Without an engine it is the not-set-up card (or, as a band, nothing).

#include "features/quran_audio/player/player_presentation.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/QJSValue>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace sq {

class Clock;
class CoarsePlaybackState;
class ListeningDownloadsPort;
class ListeningEnginePort;
class QuranAudioService;
class TalqeenTurnCountdown;

class BottomBarPlayerState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // Inputs.
    Q_PROPERTY(bool band READ band WRITE setBand NOTIFY inputsChanged)
    Q_PROPERTY(bool armed READ armed WRITE setArmed NOTIFY armedChanged)
    Q_PROPERTY(bool expanded READ expanded WRITE setExpanded NOTIFY expandedChanged)
    Q_PROPERTY(int readerSurah READ readerSurah WRITE setReaderSurah NOTIFY inputsChanged)
    Q_PROPERTY(QString readerSurahName READ readerSurahName WRITE setReaderSurahName NOTIFY inputsChanged)
    // The host's ayah step: a function of (+1 or -1) answering true when it handled the step.
    Q_PROPERTY(QJSValue stepHandler READ stepHandler WRITE setStepHandler)
    // The host's play action; none: the player plays, pauses or resumes the shown surah itself.
    Q_PROPERTY(QJSValue playHandler READ playHandler WRITE setPlayHandler)
    // This player shows the one-time listening hints (the long-ayah hint) as toasts.
    Q_PROPERTY(bool offersHints MEMBER m_offersHints)
    // Outputs.
    Q_PROPERTY(bool hasEngine READ hasEngine NOTIFY presentationChanged)
    Q_PROPERTY(bool shown READ shown NOTIFY presentationChanged)
    Q_PROPERTY(bool active READ active NOTIFY presentationChanged)
    // The bottom bar's listen and settings actions: without an engine always; else only while
    // unarmed, idle and not downloading the page's surah.
    Q_PROPERTY(bool idleActionsShown READ idleActionsShown NOTIFY presentationChanged)
    Q_PROPERTY(QString title READ title NOTIFY presentationChanged)
    // The surah whose printed name glyph stands for the title; 0: the title is plain text.
    Q_PROPERTY(int titleSurah READ titleSurah NOTIFY presentationChanged)
    Q_PROPERTY(QString repeatLabel READ repeatLabel NOTIFY presentationChanged)
    Q_PROPERTY(QString status READ status NOTIFY presentationChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY presentationChanged)
    Q_PROPERTY(QString playIcon READ playIcon NOTIFY presentationChanged)
    Q_PROPERTY(double progress READ progress NOTIFY presentationChanged)
    Q_PROPERTY(double positionMs READ positionMs NOTIFY presentationChanged)
    Q_PROPERTY(double durationMs READ durationMs NOTIFY presentationChanged)
    Q_PROPERTY(int repeatCount READ repeatCount NOTIFY presentationChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY presentationChanged)
    Q_PROPERTY(bool playing READ playing NOTIFY presentationChanged)
    Q_PROPERTY(bool controlsEnabled READ controlsEnabled NOTIFY presentationChanged)
    Q_PROPERTY(bool canStepAyahs READ canStepAyahs NOTIFY presentationChanged)
    Q_PROPERTY(bool expandable READ expandable NOTIFY presentationChanged)
    Q_PROPERTY(QObject* liveSource READ liveSource NOTIFY presentationChanged)
    Q_PROPERTY(QString artworkId READ artworkId NOTIFY presentationChanged)
    Q_PROPERTY(QString artworkName READ artworkName NOTIFY presentationChanged)
    Q_PROPERTY(bool tafsirCaption READ tafsirCaption NOTIFY presentationChanged)
    Q_PROPERTY(QVariantMap commands READ commands NOTIFY presentationChanged)
    Q_PROPERTY(int rebuilds READ rebuilds NOTIFY presentationChanged)

public:
    explicit BottomBarPlayerState(QObject* parent = nullptr);
    // Tests hand in their doubles and clock (not owned; they outlive the state).
    BottomBarPlayerState(ListeningEnginePort& engine, ListeningDownloadsPort& downloads, Clock& clock,
                         QObject* parent = nullptr);
    ~BottomBarPlayerState() override;

    bool band() const { return m_band; }
    void setBand(bool on);
    bool armed() const { return m_armed; }
    void setArmed(bool on);
    bool expanded() const { return m_expanded; }
    void setExpanded(bool on);
    int readerSurah() const { return m_readerSurah; }
    void setReaderSurah(int surah);
    QString readerSurahName() const { return m_readerSurahName; }
    void setReaderSurahName(const QString& name);
    // Moves the state onto other ports (the views' tests hand in their doubles).
    void usePorts(ListeningEnginePort& engine, ListeningDownloadsPort& downloads, Clock& clock);
    QJSValue stepHandler() const { return m_stepHandler; }
    void setStepHandler(const QJSValue& handler) { m_stepHandler = handler; }
    QJSValue playHandler() const { return m_playHandler; }
    void setPlayHandler(const QJSValue& handler) { m_playHandler = handler; }
    // The C++ host's ayah step (tests, C++ hosts); asked before stepHandler.
    void setStepCallback(std::function<bool(int)> step) { m_stepCallback = std::move(step); }

    bool hasEngine() const { return m_service != nullptr; }
    bool shown() const;
    const PlayerPresentation& presentation() const { return m_p; }
    bool active() const { return m_p.active; }
    bool idleActionsShown() const { return !m_service || (!m_armed && !m_p.active && !m_p.downloading); }
    QString title() const { return m_p.title; }
    int titleSurah() const { return m_p.titleSurah; }
    QString repeatLabel() const;
    QString status() const;
    QString subtitle() const { return m_p.subtitle; }
    QString playIcon() const { return playerIconName(m_p.playIcon); }
    double progress() const { return m_p.progress; }
    double positionMs() const;
    double durationMs() const;
    int repeatCount() const { return static_cast<int>(m_p.repeatCount); }
    bool busy() const { return m_p.busy; }
    bool playing() const { return m_p.playing; }
    bool controlsEnabled() const { return m_p.controlsEnabled; }
    bool canStepAyahs() const { return m_p.canStepAyahs; }
    bool expandable() const { return m_p.expandable; }
    QObject* liveSource() const;
    QString artworkId() const { return m_p.artworkId; }
    QString artworkName() const { return m_p.artworkName; }
    bool tafsirCaption() const { return m_p.tafsirCaption; }
    QVariantMap commands() const;
    int rebuilds() const { return m_rebuilds; }

    Q_INVOKABLE void playPause();
    Q_INVOKABLE void seekBack();
    Q_INVOKABLE void seekForward();
    Q_INVOKABLE void seekTo(double ms);
    Q_INVOKABLE void previousAyah() { stepAyah(-1); }
    Q_INVOKABLE void nextAyah() { stepAyah(1); }
    Q_INVOKABLE void previousItem();
    Q_INVOKABLE void nextItem();
    // The repeat control: the next count of the cycle for the heard ayah, with a toast.
    Q_INVOKABLE void repeatAyah();
    // The band's fling down (and its close action): clears the armed flag, stops while active.
    Q_INVOKABLE void dismiss();
    Q_INVOKABLE void endListening();
    Q_INVOKABLE void openQueue() { emit queueRequested(); }
    Q_INVOKABLE void openSetup() { emit setupRequested(); }
    Q_INVOKABLE void openSettings() { emit settingsRequested(); }
    // Looks the engine up again and rebuilds.
    Q_INVOKABLE void refresh();

signals:
    void inputsChanged();
    void armedChanged();
    void expandedChanged();
    void presentationChanged();
    void setupRequested();
    void settingsRequested();
    void queueRequested();
    // A short toast for the host to show; icon: "repeat", "info".
    void toastRequested(const QString& text, const QString& icon);

private:
    void attach(QuranAudioService* service);
    void rebuild();
    void considerHints(const QuranAudioPlaybackState& s);
    void stepAyah(int step);
    bool hostSteps(int step);
    void runToast(QFuture<void> command, const QString& done, const QString& failed, const QString& icon);

    std::unique_ptr<ListeningEnginePort> m_ownEngine;
    std::unique_ptr<ListeningDownloadsPort> m_ownDownloads;
    ListeningEnginePort* m_engine = nullptr;
    ListeningDownloadsPort* m_downloads = nullptr;
    Clock* m_clock = nullptr;
    QPointer<QuranAudioService> m_service;
    QPointer<CoarsePlaybackState> m_coarse;
    QMetaObject::Connection m_coarseConnection;
    TalqeenTurnCountdown* m_countdown = nullptr;

    bool m_band = false;
    bool m_armed = false;
    bool m_expanded = false;
    int m_readerSurah = 0;
    QString m_readerSurahName;
    QJSValue m_stepHandler;
    QJSValue m_playHandler;
    std::function<bool(int)> m_stepCallback;

    PlayerPresentation m_p;
    int m_rebuilds = 0;
    bool m_offersHints = true;
    std::optional<int> m_hintAyah;
};

} // namespace sq
