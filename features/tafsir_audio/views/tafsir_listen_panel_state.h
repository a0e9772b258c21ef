#pragma once

// The tray's tafsir side (QML: TafsirListenPanelState inside TafsirListenPanel) for the tray's
// surah and ayah: the voice row, the player, the folded options and the surah's download line.
// Only the player follows the engine's every state, and of it only the bar and the clock move
// with a position report inside one passage and phase; the rest is rebuilt when the service,
// its downloads or the settings' speed tell of a change. Its rules
// are tafsir_listen_panel_rules.h; the timings come through a keyed look-up.

#include "features/tafsir_audio/views/tafsir_listen_panel_rules.h"
#include "features/tafsir_audio/views/tafsir_timing_lookup.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

namespace sq {

class SettingsController;
class TafsirAudioController;

class TafsirListenPanelState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int surah READ surah WRITE setSurah NOTIFY inputChanged)
    Q_PROPERTY(int ayah READ ayah WRITE setAyah NOTIFY inputChanged)
    Q_PROPERTY(bool hasController READ hasController CONSTANT)

    // The player without its bar and clock, which follow position reports on their own.
    Q_PROPERTY(QVariantMap player READ player NOTIFY playerChanged)
    Q_PROPERTY(int playerBuilds READ playerBuilds NOTIFY playerChanged)
    Q_PROPERTY(double fraction READ fraction NOTIFY progressChanged)
    Q_PROPERTY(QString clock READ clock NOTIFY progressChanged)

    Q_PROPERTY(QString voiceId READ voiceId NOTIFY serviceChanged)
    Q_PROPERTY(QString voiceName READ voiceName NOTIFY serviceChanged)
    Q_PROPERTY(QString voiceBook READ voiceBook NOTIFY serviceChanged)
    Q_PROPERTY(QString versesLine READ versesLine NOTIFY serviceChanged)
    Q_PROPERTY(bool tafsirOnly READ tafsirOnly NOTIFY serviceChanged)
    Q_PROPERTY(bool continueOn READ continueOn NOTIFY serviceChanged)
    Q_PROPERTY(QString summary READ summary NOTIFY serviceChanged)
    Q_PROPERTY(bool speedShown READ speedShown NOTIFY serviceChanged)
    Q_PROPERTY(double speed READ speed NOTIFY serviceChanged)
    Q_PROPERTY(QVariantList speedChips READ speedChips NOTIFY serviceChanged)
    Q_PROPERTY(QVariantMap download READ download NOTIFY serviceChanged)
    Q_PROPERTY(int serviceBuilds READ serviceBuilds NOTIFY serviceChanged)

    Q_PROPERTY(bool expanded READ expanded NOTIFY expandedChanged)

public:
    explicit TafsirListenPanelState(QObject* parent = nullptr);

    int surah() const { return m_surah; }
    void setSurah(int surah);
    int ayah() const { return m_ayah; }
    void setAyah(int ayah);
    bool hasController() const { return m_controller != nullptr; }

    const TafsirPlayerView& playerView() const { return m_player; }
    QVariantMap player() const;
    int playerBuilds() const { return m_playerBuilds; }
    double fraction() const { return m_player.fraction; }
    QString clock() const { return m_player.clock; }

    QString voiceId() const { return m_voice.id; }
    QString voiceName() const { return m_voice.name; }
    // The book the voice reads, as the voice picker names it.
    QString voiceBook() const { return m_voice.book; }
    QString versesLine() const;
    bool tafsirOnly() const { return m_mode == TafsirListenMode::tafsirOnly; }
    bool continueOn() const { return m_continueOn; }
    QString summary() const;
    bool speedShown() const { return m_speed.has_value(); }
    double speed() const { return m_speed.value_or(1.0); }
    QVariantList speedChips() const;
    const TafsirDownloadLine& downloadLine() const { return m_download; }
    QVariantMap download() const;
    int serviceBuilds() const { return m_serviceBuilds; }
    bool expanded() const { return m_expanded; }

    // Each gives a selection click before its action.
    Q_INVOKABLE void tapMain(QQuickItem* context);
    Q_INVOKABLE void toggleExpanded();
    Q_INVOKABLE void pickTafsirOnly(bool on);
    Q_INVOKABLE void pickSpeed(double speed);
    Q_INVOKABLE void pickContinue(bool on);
    Q_INVOKABLE void tapDownload();
    Q_INVOKABLE void openVoicePage();
    // An enabled step asks the tray to step (stepRequested), which moves the recitation or the
    // tray itself.
    Q_INVOKABLE void step(int direction);

signals:
    void inputChanged();
    void playerChanged();
    void progressChanged();
    void serviceChanged();
    void expandedChanged();
    void stepRequested(int direction);

private:
    void rebuildService();
    void rebuildPlayer();
    void followSettings();
    SettingsController* settings() const;
    void followTestKnobs();

    QPointer<TafsirAudioController> m_controller;
    QPointer<SettingsController> m_settings;
    TafsirTimingLookup m_lookup;
    int m_surah = 0;
    int m_ayah = 0;
    bool m_expanded = false;
    TafsirVoice m_voice;
    TafsirListenMode m_mode = TafsirListenMode::withRecitation;
    bool m_continueOn = true;
    std::optional<double> m_speed;
    TafsirDownloadLine m_download;
    TafsirPlayerView m_player;
    int m_playerBuilds = 0;
    int m_serviceBuilds = 0;
    // The test screen's start: none, "playing" or "paused" (then the pause still to come).
    QString m_testPlay;
    bool m_testStarted = false;
};

} // namespace sq
