#pragma once

// Which view the audio gallery window shows (SQ_GALLERY_AUDIO_VIEW): "player" shows the
// reader's player card and band over the registered engine, "queue" the card with the play
// queue sheet open, "playlists" the playlists screen, anything else the console.

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

namespace sq {

class ListeningGallery : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString view READ view CONSTANT)

public:
    using QObject::QObject;
    QString view() const { return qEnvironmentVariable("SQ_GALLERY_AUDIO_VIEW"); }
};

} // namespace sq
