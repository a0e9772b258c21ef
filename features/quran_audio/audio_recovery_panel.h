#pragma once

// The audio console's recovery panel: a broken stream's reconnection (its attempt and the
// wait before the next one), the offer to go on from the resume point with its button, and
// the now-playing item's title and art file.

#include "packages/quran_audio/quran_audio_service.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/QQmlEngine>

namespace sq {

class AudioRecoveryPanel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the audio console's")
    Q_PROPERTY(bool reconnecting READ reconnecting NOTIFY changed)
    Q_PROPERTY(int attempt READ attempt NOTIFY changed)
    Q_PROPERTY(int waitSeconds READ waitSeconds NOTIFY changed)
    Q_PROPERTY(bool hasOffer READ hasOffer NOTIFY changed)
    Q_PROPERTY(QString offerText READ offerText NOTIFY changed)
    Q_PROPERTY(QString mediaTitle READ mediaTitle NOTIFY changed)
    Q_PROPERTY(QString artFile READ artFile NOTIFY changed)

public:
    explicit AudioRecoveryPanel(QObject* parent = nullptr);
    // Without a service the panel finds the registered one at its first use.
    void setService(QuranAudioService* service);

    bool reconnecting() const;
    int attempt() const;
    // Seconds until the next attempt, rounded up; -1 while none waits.
    int waitSeconds() const;
    bool hasOffer() const;
    // "سورة البقرة · الآية 5 · 1:05" (the ayah left out for an untimed point).
    QString offerText() const;
    QString mediaTitle() const;
    QString artFile() const;

    // Goes on from the resume point; false when there was nothing to offer.
    Q_INVOKABLE bool resume();
    // Re-reads the wait (the console asks every half second while reconnecting).
    Q_INVOKABLE void refresh() { emit changed(); }

signals:
    void changed();

private:
    bool ensureService();

    QPointer<QuranAudioService> m_service;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace sq
