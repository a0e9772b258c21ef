/*
 * Gives QML and C++ one shared navigation object that forwards screen pushes to an installed
 * callback. Setting the pusher and reading it go through the same instance, whichever side asks
 * first.
 */
#include "features/quran_audio/playlists/playlist_navigation.h"

#include <QtQml/QJSEngine>
#include <QtQml/QQmlEngine>

namespace sq {

PlaylistNavigation* PlaylistNavigation::instance()
{
    static PlaylistNavigation* navigation = new PlaylistNavigation;
    return navigation;
}

PlaylistNavigation* PlaylistNavigation::create(QQmlEngine*, QJSEngine*)
{
    PlaylistNavigation* navigation = instance();
    // Without this the QML engine could take ownership and delete an object that C++ still reaches
    // through instance().
    QJSEngine::setObjectOwnership(navigation, QJSEngine::CppOwnership);
    return navigation;
}

void PlaylistNavigation::setPusher(Pusher pusher)
{
    instance()->m_pusher = std::move(pusher);
}

bool PlaylistNavigation::pushScreen(QQmlComponent* screen, const QVariantMap& properties)
{
    if (!screen || !m_pusher)
        return false;
    return m_pusher(screen, properties);
}

} // namespace sq
