#pragma once

// The audio console's queue panel: the continue-to-next-surah setting, next and previous,
// the repeat mode and shuffle with the queue listed (the current item marked, each item's
// turn in the play order), one-ayah steps as the service allows them, and a voice switch
// while playing with its outcome and message.

#include "packages/quran_audio/quran_audio_service.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariantList>
#include <QtQml/QQmlEngine>

namespace sq {

class AudioQueuePanel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the audio console's")
    Q_PROPERTY(bool continueToNextSurah READ continueToNextSurah WRITE setContinueToNextSurah NOTIFY changed)
    // "off", "one" or "all".
    Q_PROPERTY(QString repeatMode READ repeatMode WRITE setRepeatMode NOTIFY changed)
    Q_PROPERTY(bool shuffle READ shuffle WRITE setShuffle NOTIFY changed)
    // {index, reciterId, surah, surahName, current, turn} in list order; turn is the item's
    // place in the play order, from 1.
    Q_PROPERTY(QVariantList items READ items NOTIFY itemsChanged)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY itemsChanged)
    Q_PROPERTY(bool canStepBack READ canStepBack NOTIFY changed)
    Q_PROPERTY(bool canStepForward READ canStepForward NOTIFY changed)
    // "<surah>:<ayah>" where the last step landed, "none" when it did not move.
    Q_PROPERTY(QString lastStep READ lastStep NOTIFY changed)
    // The last switch's outcome ("continued", ...) and message; empty before one.
    Q_PROPERTY(QString switchOutcome READ switchOutcome NOTIFY changed)
    Q_PROPERTY(QString switchMessage READ switchMessage NOTIFY changed)

public:
    explicit AudioQueuePanel(QObject* parent = nullptr);
    // Without a service the panel finds the registered one at its first use.
    void setService(QuranAudioService* service);

    bool continueToNextSurah() const;
    // Through the registered settings (stored and applied to the service), else on the
    // service alone.
    void setContinueToNextSurah(bool on);
    QString repeatMode() const;
    // An unknown name changes nothing.
    void setRepeatMode(const QString& name);
    bool shuffle() const;
    void setShuffle(bool on);
    QVariantList items() const { return m_items; }
    int currentIndex() const;
    bool canStepBack() const;
    bool canStepForward() const;
    QString lastStep() const { return m_lastStep; }
    QString switchOutcome() const { return m_switchOutcome; }
    QString switchMessage() const { return m_switchMessage; }

    // off -> one -> all -> off.
    Q_INVOKABLE void nextRepeatMode();
    Q_INVOKABLE void next();
    Q_INVOKABLE void previous();
    Q_INVOKABLE void stepBack() { step(-1); }
    Q_INVOKABLE void stepForward() { step(+1); }
    // The new voice at the same place (switchReciter).
    Q_INVOKABLE void switchWhilePlaying(const QString& voiceId);
    // The voice for the next play command (setReciter).
    Q_INVOKABLE void useVoice(const QString& voiceId);

signals:
    void changed();
    void itemsChanged();
    // Each step's and switch's answer, for tests.
    void stepped();
    void switched();

private:
    bool ensureService();
    void step(int direction);
    void rebuildItems();

    QPointer<QuranAudioService> m_service;
    QList<QMetaObject::Connection> m_connections;
    QVariantList m_items;
    QString m_lastStep;
    QString m_switchOutcome;
    QString m_switchMessage;
};

} // namespace sq
