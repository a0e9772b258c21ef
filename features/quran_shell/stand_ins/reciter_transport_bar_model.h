#pragma once

// Stand-in of the recitation interface's transport bar until its room builds it: what the
// plain bar shows ("سورة" and the surah name, play or pause) from the audio service's queue
// snapshot and playback state, nothing (its empty frame) while the queue is not active, and
// the last bar it built, unchanged by playback, while it is not live; a new queue snapshot
// still rebuilds it. QML: ReciterTransportBarModel { service: ...; live: ... }.

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>

namespace sq {

class QuranAudioService;

class ReciterTransportBarModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* service READ service WRITE setService NOTIFY serviceChanged)
    Q_PROPERTY(bool live READ live WRITE setLive NOTIFY liveChanged)
    Q_PROPERTY(bool shown READ shown NOTIFY barChanged)
    Q_PROPERTY(QString title READ title NOTIFY barChanged)
    Q_PROPERTY(bool playing READ playing NOTIFY barChanged)

public:
    explicit ReciterTransportBarModel(QObject* parent = nullptr);

    QObject* service() const;
    void setService(QObject* service);
    bool live() const { return m_live; }
    void setLive(bool live);
    bool shown() const { return m_shown; }
    QString title() const { return m_title; }
    bool playing() const { return m_playing; }
    // How often the bar was built, for tests of the frozen bar.
    Q_INVOKABLE int rebuilds() const { return m_rebuilds; }

    // Pause while playing, else resume.
    Q_INVOKABLE void togglePlay();

signals:
    void serviceChanged();
    void liveChanged();
    void barChanged();

private:
    void rebuild();

    QPointer<QuranAudioService> m_service;
    QList<QMetaObject::Connection> m_connections;
    bool m_live = true;
    bool m_shown = false;
    QString m_title;
    bool m_playing = false;
    int m_rebuilds = 0;
};

} // namespace sq
