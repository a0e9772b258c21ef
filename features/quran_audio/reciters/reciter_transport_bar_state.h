#pragma once

// The floating transport of the listening screens and the shell: the play queue's current
// item in the player band (floating, no ayah steps, no repeat-ayah, set-up or settings), its
// two corner actions (the play queue sheet; the queue's repeat off → all → one → off). It
// follows the engine's queue snapshot and playback state; while its host says it is not live
// (out of view) it keeps the bar it built for the current snapshot, whatever playback
// reports, and a new snapshot still rebuilds it. A scroll that starts at depth 0 under it
// folds its band. The rules are reciterTransportBar() and transportRepeatAction().
// QML: ReciterTransportBar (the view) over ReciterTransportBarState.

#include "features/quran_audio/player/player_presentation.h"
#include "packages/quran_audio/quran_audio_playback_state.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace sq {

class QuranAudioService;
struct QueueItemLabels;

struct TransportBar
{
    bool shown = false;
    QuranQueueItem item;
    QString reciterLabel;
    QString title;
    int titleSurah = 0;
    QString status;
    PlayerIcon playIcon = PlayerIcon::play;
    double progress = 0;
    std::optional<AudioDuration> position;
    std::optional<AudioDuration> duration;
    bool busy = false;
    bool playing = false;
    bool seekable = false;
    PlayerCommands commands;
};

// The bar of a snapshot and playback state: none (shown false) while the queue is idle, has
// no surah or no current item (an index outside the list). `labels` names an item.
TransportBar reciterTransportBar(const QuranQueueSnapshot& snapshot, const QuranAudioPlaybackState& state,
                                 const std::function<QueueItemLabels(const QuranQueueItem&)>& labels);

struct TransportRepeatAction
{
    QString label;
    QString symbol; // the platform's symbol name ("repeat", "repeat.1"; not drawn here)
    QString glyph;  // "repeat" or "repeatOne"
    bool selected = false;
    QuranRepeatMode next = QuranRepeatMode::all;
    bool operator==(const TransportRepeatAction&) const = default;
};
TransportRepeatAction transportRepeatAction(QuranRepeatMode mode);

class ReciterTransportBarState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // Inputs.
    Q_PROPERTY(QObject* service READ service WRITE setService NOTIFY serviceChanged)
    // False while the host keeps the bar out of view; absent hosts leave it true.
    Q_PROPERTY(bool live READ live WRITE setLive NOTIFY liveChanged)
    // The host's owner of the expanded flag (its "playerExpanded" property); null: the bar's own.
    Q_PROPERTY(QObject* expandedOwner READ expandedOwner WRITE setExpandedOwner NOTIFY expandedChanged)
    Q_PROPERTY(bool expanded READ expanded WRITE setExpanded NOTIFY expandedChanged)
    // What ReaderPlayerBar reads (the same names as the reader's player).
    Q_PROPERTY(bool shown READ shown NOTIFY barChanged)
    Q_PROPERTY(bool active READ shown NOTIFY barChanged)
    Q_PROPERTY(QString title READ title NOTIFY barChanged)
    Q_PROPERTY(int titleSurah READ titleSurah NOTIFY barChanged)
    Q_PROPERTY(QString status READ status NOTIFY barChanged)
    Q_PROPERTY(QString playIcon READ playIcon NOTIFY barChanged)
    Q_PROPERTY(double progress READ progress NOTIFY barChanged)
    Q_PROPERTY(double positionMs READ positionMs NOTIFY barChanged)
    Q_PROPERTY(double durationMs READ durationMs NOTIFY barChanged)
    Q_PROPERTY(int repeatCount READ zero CONSTANT)
    Q_PROPERTY(QString repeatLabel READ repeatLabel CONSTANT)
    Q_PROPERTY(bool busy READ busy NOTIFY barChanged)
    Q_PROPERTY(bool playing READ playing NOTIFY barChanged)
    Q_PROPERTY(bool controlsEnabled READ yes CONSTANT)
    Q_PROPERTY(bool canStepAyahs READ no CONSTANT)
    Q_PROPERTY(bool expandable READ shown NOTIFY barChanged)
    Q_PROPERTY(QObject* liveSource READ liveSource CONSTANT)
    Q_PROPERTY(QString artworkId READ artworkId NOTIFY barChanged)
    Q_PROPERTY(QString artworkName READ artworkName NOTIFY barChanged)
    Q_PROPERTY(bool tafsirCaption READ no CONSTANT)
    Q_PROPERTY(QVariantMap commands READ commands NOTIFY barChanged)
    // The corner actions: {glyph, label, symbol, selected}.
    Q_PROPERTY(QVariantMap leadingAction READ leadingAction CONSTANT)
    Q_PROPERTY(QVariantMap trailingAction READ trailingAction NOTIFY barChanged)
    Q_PROPERTY(int rebuilds READ rebuilds NOTIFY barChanged)

public:
    explicit ReciterTransportBarState(QObject* parent = nullptr);
    ~ReciterTransportBarState() override;

    QObject* service() const;
    void setService(QObject* service);
    bool live() const { return m_live; }
    void setLive(bool live);
    QObject* expandedOwner() const { return m_owner; }
    void setExpandedOwner(QObject* owner);
    bool expanded() const;
    void setExpanded(bool on);

    const TransportBar& bar() const { return m_bar; }
    bool shown() const { return m_bar.shown; }
    QString title() const { return m_bar.title; }
    int titleSurah() const { return m_bar.titleSurah; }
    QString status() const { return m_bar.status; }
    QString playIcon() const { return playerIconName(m_bar.playIcon); }
    double progress() const { return m_bar.progress; }
    double positionMs() const;
    double durationMs() const;
    bool busy() const { return m_bar.busy; }
    bool playing() const { return m_bar.playing; }
    QString artworkId() const { return m_bar.item.reciterId; }
    QString artworkName() const { return m_bar.reciterLabel; }
    QVariantMap commands() const;
    QVariantMap leadingAction() const;
    QVariantMap trailingAction() const;
    QObject* liveSource() const { return nullptr; }
    QString repeatLabel() const;
    int rebuilds() const { return m_rebuilds; }

    Q_INVOKABLE void playPause();
    Q_INVOKABLE void seekBack();
    Q_INVOKABLE void seekForward();
    Q_INVOKABLE void seekTo(double ms);
    Q_INVOKABLE void previousItem();
    Q_INVOKABLE void nextItem();
    Q_INVOKABLE void dismiss();
    Q_INVOKABLE void endListening() { dismiss(); }
    Q_INVOKABLE void openQueue() { emit queueRequested(); }
    // The right corner: the queue's repeat mode, off → all → one → off.
    Q_INVOKABLE void cycleRepeat();
    // The band's own actions this bar does not offer.
    Q_INVOKABLE void openSetup() {}
    Q_INVOKABLE void openSettings() {}
    Q_INVOKABLE void previousAyah() {}
    Q_INVOKABLE void nextAyah() {}
    Q_INVOKABLE void repeatAyah() {}
    // A scroll started under the bar, `depth` scrollables deep: only the host's own (0) folds
    // an open band.
    Q_INVOKABLE void scrollStarted(int depth);

signals:
    void serviceChanged();
    void liveChanged();
    void expandedChanged();
    void barChanged();
    void queueRequested();

private:
    void onSnapshot();
    void onState();
    void rebuild();
    static int zero() { return 0; }
    static bool yes() { return true; }
    static bool no() { return false; }

    QPointer<QuranAudioService> m_service;
    QList<QMetaObject::Connection> m_connections;
    QPointer<QObject> m_owner;
    QMetaObject::Connection m_ownerConnection;
    bool m_ownExpanded = false;
    bool m_live = true;
    quint64 m_snapshotSerial = 0;
    std::optional<quint64> m_builtFor;
    TransportBar m_bar;
    int m_rebuilds = 0;
};

} // namespace sq
