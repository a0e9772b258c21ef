#pragma once

// Tafsir audio's access functions for the views: whether it is shown, a tap that plays the
// tafsir of a passage unless that passage is heard already, playing from an ayah, the voice
// page, the ayahs' label. QML: the singleton TafsirAccess.

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

class QJSEngine;
class QQmlEngine;

namespace sq {

class TafsirAccess : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // A loaded catalogue is in use.
    Q_PROPERTY(bool shown READ shown NOTIFY changed)

public:
    static TafsirAccess* create(QQmlEngine*, QJSEngine*);

    bool shown() const;

    Q_INVOKABLE void tapToListen(QQuickItem* context, int surah, int from, int to);
    Q_INVOKABLE void playFrom(QQuickItem* context, int surah, int ayah);
    Q_INVOKABLE bool openVoicePage(const QString& voiceId);
    Q_INVOKABLE QString ayahsLabel(int first, int last) const;
    Q_INVOKABLE bool hasController() const;
    // The voice picker's tap: a selection click, then the voice chosen and stored (also when it
    // is the selected one already).
    Q_INVOKABLE void pickVoice(const QString& voiceId);

signals:
    void changed();

private:
    TafsirAccess();
    void follow();

    QPointer<QObject> m_followed;
};

} // namespace sq
