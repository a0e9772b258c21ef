#pragma once

// The listen strip of a tafsir passage (QML: TafsirPassageListenState inside
// TafsirPassageListen): its rules are tafsirPassageStrip's over the now-playing watch, so it
// changes only when the heard passage, the phase, the status or the service does.

#include "features/tafsir_audio/views/tafsir_now_playing_watch.h"
#include "features/tafsir_audio/views/tafsir_passage_strip.h"

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

namespace sq {

class TafsirPassageListenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int surah READ surah WRITE setSurah NOTIFY inputChanged)
    Q_PROPERTY(int fromAyah READ fromAyah WRITE setFromAyah NOTIFY inputChanged)
    Q_PROPERTY(int toAyah READ toAyah WRITE setToAyah NOTIFY inputChanged)
    Q_PROPERTY(bool onlyWhileHeard READ onlyWhileHeard WRITE setOnlyWhileHeard NOTIFY inputChanged)
    Q_PROPERTY(bool shown READ shown NOTIFY stripChanged)
    Q_PROPERTY(bool heard READ heard NOTIFY stripChanged)
    Q_PROPERTY(bool playingHere READ playingHere NOTIFY stripChanged)
    Q_PROPERTY(bool spinner READ spinner NOTIFY stripChanged)
    Q_PROPERTY(QString title READ title NOTIFY stripChanged)
    Q_PROPERTY(QString line READ line NOTIFY stripChanged)
    Q_PROPERTY(QString voiceId READ voiceId NOTIFY stripChanged)
    Q_PROPERTY(QString spoken READ spoken NOTIFY stripChanged)
    Q_PROPERTY(int glyph READ glyph NOTIFY stripChanged)

public:
    explicit TafsirPassageListenState(QObject* parent = nullptr);

    int surah() const { return m_surah; }
    void setSurah(int surah);
    int fromAyah() const { return m_from; }
    void setFromAyah(int ayah);
    int toAyah() const { return m_to; }
    void setToAyah(int ayah);
    bool onlyWhileHeard() const { return m_onlyWhileHeard; }
    void setOnlyWhileHeard(bool on);

    const TafsirPassageStrip& strip() const { return m_strip; }
    bool shown() const { return m_strip.shown; }
    bool heard() const { return m_strip.heard; }
    bool playingHere() const { return m_strip.playingHere; }
    bool spinner() const { return m_strip.spinner; }
    QString title() const { return m_strip.title; }
    QString line() const { return m_strip.line; }
    QString voiceId() const { return m_strip.voiceId; }
    QString spoken() const { return m_strip.spoken; }
    int glyph() const { return m_strip.glyph; }

    // A selection click, then pause, resume, or play the passage from its first ayah.
    Q_INVOKABLE void tap(QQuickItem* context);

signals:
    void inputChanged();
    void stripChanged();

private:
    void rebuild();

    TafsirNowPlayingWatch m_watch;
    int m_surah = 0;
    int m_from = 0;
    int m_to = 0;
    bool m_onlyWhileHeard = false;
    TafsirPassageStrip m_strip;
};

} // namespace sq
