#pragma once

// The audio console's playback panel: plays a surah of the current voice through the
// playback service and shows what the service publishes (status, surah, ayah, position,
// duration, source kind, error, speed), with pause, resume, stop, seeking by 10 s and the
// speed steps.

#include "packages/quran_audio/quran_audio_service.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/QQmlEngine>

namespace sq {

class AudioPlaybackPanel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the audio console's")
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(QString voiceId READ voiceId NOTIFY changed)
    Q_PROPERTY(int surah READ surah NOTIFY changed)
    Q_PROPERTY(QString surahName READ surahName NOTIFY changed)
    Q_PROPERTY(int ayah READ ayah NOTIFY changed)
    Q_PROPERTY(qint64 positionMs READ positionMs NOTIFY changed)
    Q_PROPERTY(qint64 durationMs READ durationMs NOTIFY changed)
    Q_PROPERTY(QString sourceKind READ sourceKind NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(double speed READ speed NOTIFY changed)
    Q_PROPERTY(bool available READ available NOTIFY changed)
    Q_PROPERTY(QString lastFailure READ lastFailure NOTIFY changed)

public:
    static constexpr qint64 kSeekStepMs = 10'000;

    explicit AudioPlaybackPanel(QObject* parent = nullptr);
    // Without a service the panel finds the registered one at its first use.
    void setService(QuranAudioService* service);

    QString status() const;
    QString voiceId() const;
    int surah() const;
    QString surahName() const;
    int ayah() const;
    qint64 positionMs() const;
    qint64 durationMs() const;
    QString sourceKind() const;
    QString error() const;
    double speed() const;
    bool available() const { return m_service != nullptr; }
    QString lastFailure() const { return m_lastFailure; }
    // "1:05" style time of milliseconds.
    Q_INVOKABLE static QString clock(qint64 ms);

    Q_INVOKABLE void play(int surah);
    Q_INVOKABLE void pause();
    Q_INVOKABLE void resume();
    Q_INVOKABLE void stop();
    Q_INVOKABLE void seekBy(int seconds);
    // The next of the speed steps 0.75 .. 2.0, wrapping.
    Q_INVOKABLE void nextSpeed();
    Q_INVOKABLE void setSpeed(double speed);

signals:
    void changed();

private:
    bool ensureService();
    void noteFailure(const QString& text);

    QPointer<QuranAudioService> m_service;
    QMetaObject::Connection m_connection;
    QString m_lastFailure;
};

} // namespace sq
