#pragma once

// Plays one clip of a sitting's voice at a time: idle → preparing (the tap until the file is
// open) → playing → idle on stop, completion, a failure, a missing file, or another clip's
// toggle. Every step after a wait checks that its clip is still the current one, so the last
// tap wins. Each player writes the WAV copy it plays to a scratch file of its own.

#include "data/tasmee_history/tasmee_history_records.h"

#include <QtCore/QFuture>
#include <QtCore/QMetaObject>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <functional>
#include <memory>

namespace sq {

class AudioPlayer;
class TasmeeVoiceStore;

class TasmeeVoicePlayer : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString currentKey READ currentKey NOTIFY changed)
    Q_PROPERTY(bool preparing READ preparing NOTIFY changed)
    Q_PROPERTY(qint64 positionMs READ positionMs NOTIFY changed)
    Q_PROPERTY(qint64 lengthMs READ lengthMs NOTIFY changed)
    Q_PROPERTY(double progress READ progress NOTIFY changed)

public:
    using BeforePlay = std::function<QFuture<void>()>;
    using PlayerFactory = std::function<std::unique_ptr<AudioPlayer>()>;

    // `beforePlay` runs before every start (the history screen pauses the recitation with it);
    // `makePlayer` gives the base player (the real one by default), made on the first play.
    explicit TasmeeVoicePlayer(TasmeeVoiceStore& store, BeforePlay beforePlay = {}, PlayerFactory makePlayer = {},
                               QObject* parent = nullptr);
    ~TasmeeVoicePlayer() override;

    QString currentKey() const { return m_key; }
    bool preparing() const { return m_preparing; }
    qint64 positionMs() const { return m_positionMs; }
    qint64 lengthMs() const { return m_lengthMs; }
    // position / length within 0..1; 0 below a millisecond of length.
    double progress() const;
    Q_INVOKABLE bool isPlaying(const QString& key) const { return !m_key.isEmpty() && m_key == key; }

    // Plays the clip, or stops it when it is the current one.
    void toggle(const QString& sittingId, const TasmeeVoiceClip& clip);
    Q_INVOKABLE void toggle(const QString& sittingId, const QString& key, qint64 start, qint64 length)
    {
        toggle(sittingId, TasmeeVoiceClip{key, start, length});
    }
    Q_INVOKABLE void stop();
    // Stops, lets go of the audio player and deletes this player's scratch file.
    void dispose();

    // The scratch file's name in the store's folder.
    QString scratchName() const { return m_scratchName; }

signals:
    void changed();

private:
    void ensurePlayer();
    void open(const QString& wav, quint64 generation);

    TasmeeVoiceStore& m_store;
    BeforePlay m_beforePlay;
    PlayerFactory m_makePlayer;
    std::unique_ptr<AudioPlayer> m_player;
    QMetaObject::Connection m_positionSubscription;
    QMetaObject::Connection m_stateSubscription;
    QString m_scratchName;
    QString m_key;
    bool m_preparing = false;
    qint64 m_positionMs = 0;
    qint64 m_lengthMs = 0;
    quint64 m_generation = 0;
};

} // namespace sq
