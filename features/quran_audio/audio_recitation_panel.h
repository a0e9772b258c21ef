#pragma once

// The audio console's recitation panel: ayah-level playback of the current voice (one ayah,
// one word, an ayah three times, from an ayah with each ayah twice, a passage with repeats, a
// gap and the listener's turn, a list of two passages, ending a repeat) and what the service
// publishes of it: the repeat counters, the wait and its end, the listener's-turn flag and the
// now-playing title.

#include "packages/quran_audio/quran_audio_service.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/QQmlEngine>

namespace sq {

class AudioRecitationPanel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the audio console's")
    Q_PROPERTY(int ayah READ ayah WRITE setAyah NOTIFY ayahChanged)
    Q_PROPERTY(int repeatCount READ repeatCount NOTIFY changed)
    Q_PROPERTY(int repeatRemaining READ repeatRemaining NOTIFY changed)
    Q_PROPERTY(bool repeatWaiting READ repeatWaiting NOTIFY changed)
    // "HH:mm:ss.zzz" of the wait's end; empty without one (a list's wait has none).
    Q_PROPERTY(QString waitEndsAt READ waitEndsAt NOTIFY changed)
    Q_PROPERTY(bool talqeenActive READ talqeenActive NOTIFY changed)
    Q_PROPERTY(QString mediaTitle READ mediaTitle NOTIFY changed)
    Q_PROPERTY(QString lastFailure READ lastFailure NOTIFY changed)

public:
    static constexpr int kRepeatTimes = 3;
    static constexpr int kEachAyah = 2;
    static constexpr int kPassageLength = 3;
    static constexpr int kPassageRepeats = 2;
    static constexpr int kPassageGapSeconds = 2;
    static constexpr int kTurnPercent = 100;

    explicit AudioRecitationPanel(QObject* parent = nullptr);
    // Without a service the panel finds the registered one at its first use.
    void setService(QuranAudioService* service);

    int ayah() const { return m_ayah; }
    void setAyah(int ayah);
    int repeatCount() const;
    int repeatRemaining() const;
    bool repeatWaiting() const;
    QString waitEndsAt() const;
    bool talqeenActive() const;
    QString mediaTitle() const;
    QString lastFailure() const { return m_lastFailure; }

    Q_INVOKABLE void playAyah(int surah);
    // The word's clip in the surah's audio; without one (no alignment) a failure is noted.
    Q_INVOKABLE void playWord(int surah, int ayah, qint64 startMs, qint64 endMs);
    Q_INVOKABLE void repeatAyah(int surah);
    Q_INVOKABLE void playFromAyah(int surah);
    // The ayah and the two after it: twice over with a gap, a listener's turn after each ayah.
    Q_INVOKABLE void playPassage(int surah);
    // The ayah alone, then the two after it, as two passages heard twice.
    Q_INVOKABLE void playPassageList(int surah);
    // The ayah and the two after it, with only the listener's turn.
    Q_INVOKABLE void playTurns(int surah);
    Q_INVOKABLE void endRepeat();

signals:
    void changed();
    void ayahChanged();

private:
    bool ensureService();
    void follow(QFuture<void> command);
    void noteFailure(const QString& text);

    QPointer<QuranAudioService> m_service;
    QList<QMetaObject::Connection> m_connections;
    int m_ayah = 1;
    QString m_lastFailure;
};

} // namespace sq
