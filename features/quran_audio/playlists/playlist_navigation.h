#pragma once

// How the playlist screens are pushed without this room knowing the root view: start-up hands
// in the root navigator's push. Without one, pushScreen answers false and the caller falls
// back to the page stack around it (the gallery's, a test's). UI thread; in QML the singleton
// PlaylistNavigation.

#include <QtCore/QObject>
#include <QtCore/QVariantMap>
#include <QtQml/QQmlComponent>
#include <QtQml/qqmlregistration.h>

#include <functional>

class QJSEngine;
class QQmlEngine;

namespace sq {

class PlaylistNavigation : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using Pusher = std::function<bool(QQmlComponent* screen, const QVariantMap& properties)>;

    static PlaylistNavigation* instance();
    static PlaylistNavigation* create(QQmlEngine*, QJSEngine*);
    static void setPusher(Pusher pusher);

    Q_INVOKABLE bool pushScreen(QQmlComponent* screen, const QVariantMap& properties = {});

private:
    PlaylistNavigation() = default;
    Pusher m_pusher;
};

} // namespace sq
