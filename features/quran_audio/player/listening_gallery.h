#pragma once

// Which view the audio gallery window shows (SQ_GALLERY_AUDIO_VIEW): "player" shows the
// reader's player card and band over the registered engine, "queue" the card with the play
// queue sheet open, "playlists" the playlists screen, "reciter:<id>" that voice's page (view
// "reciter"), "tafsir:<id>" that tafsir voice's page (view "tafsir"), "tafsir-views" the
// tafsir passage strip's states, "setup" the listening set-up sheet, anything else the console.

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

namespace sq {

class ListeningGallery : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString view READ view CONSTANT)
    Q_PROPERTY(QString reciterId READ reciterId CONSTANT)
    Q_PROPERTY(QString tafsirVoiceId READ tafsirVoiceId CONSTANT)

public:
    using QObject::QObject;
    QString view() const
    {
        const QString v = qEnvironmentVariable("SQ_GALLERY_AUDIO_VIEW");
        if (v.startsWith(QLatin1String("reciter:")))
            return QStringLiteral("reciter");
        return v.startsWith(QLatin1String("tafsir:")) ? QStringLiteral("tafsir") : v;
    }
    QString reciterId() const
    {
        const QString v = qEnvironmentVariable("SQ_GALLERY_AUDIO_VIEW");
        return v.startsWith(QLatin1String("reciter:")) ? v.mid(8) : QString();
    }
    QString tafsirVoiceId() const
    {
        const QString v = qEnvironmentVariable("SQ_GALLERY_AUDIO_VIEW");
        return v.startsWith(QLatin1String("tafsir:")) ? v.mid(7) : QString();
    }
};

} // namespace sq
