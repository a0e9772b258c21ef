#pragma once

// The position readout that follows every publication of the engine, without rebuilding
// the player around it: it listens only while `shown` (its glass layer visible and animations
// running) and a source is given; otherwise it answers the fallback values it was handed.

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>

namespace sq {

class QuranAudioService;

class LivePosition : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The engine (a QuranAudioService), or none: the readout shows the fallbacks.
    Q_PROPERTY(QObject* source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)
    Q_PROPERTY(double fallbackPositionMs MEMBER m_fallbackPosition NOTIFY valueChanged)
    Q_PROPERTY(double fallbackDurationMs MEMBER m_fallbackDuration NOTIFY valueChanged)
    Q_PROPERTY(double fallbackProgress MEMBER m_fallbackProgress NOTIFY valueChanged)
    Q_PROPERTY(double positionMs READ positionMs NOTIFY valueChanged)
    // -1 when none.
    Q_PROPERTY(double durationMs READ durationMs NOTIFY valueChanged)
    Q_PROPERTY(double progress READ progress NOTIFY valueChanged)
    Q_PROPERTY(bool listening READ listening NOTIFY listeningChanged)
    Q_PROPERTY(int updates READ updates NOTIFY valueChanged)

public:
    explicit LivePosition(QObject* parent = nullptr);

    QObject* source() const;
    void setSource(QObject* source);
    bool shown() const { return m_shown; }
    void setShown(bool shown);
    bool listening() const { return m_listening != nullptr; }
    double positionMs() const;
    double durationMs() const;
    double progress() const;
    // Readout updates since creation (tests count them).
    int updates() const { return m_updates; }

signals:
    void sourceChanged();
    void shownChanged();
    void valueChanged();
    void listeningChanged();

private:
    void evaluate();
    void tick();

    QPointer<QuranAudioService> m_source;
    QPointer<QuranAudioService> m_listening;
    QMetaObject::Connection m_connection;
    bool m_shown = true;
    double m_fallbackPosition = 0;
    double m_fallbackDuration = -1;
    double m_fallbackProgress = 0;
    int m_updates = 0;
};

} // namespace sq
