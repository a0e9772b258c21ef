#pragma once

// Stand-in of the recitation interface's `ReciterArtwork.precache` until its room builds the
// reciter views: it resolves where the portrait comes from (the portraits store, with the
// catalogue's image address) and the image source at the logical size times the screen's
// ratio, and records the call; it loads nothing into an image cache yet.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QUrl>

class QQuickItem;

namespace sq {

struct ReciterArtworkPrecacheCall
{
    QString reciterId;
    double logicalSize = 0;
    int pixelWidth = 0;
    QUrl source; // empty when the reciter has no portrait
};

class ReciterArtwork
{
public:
    static void precache(QQuickItem* context, const QString& reciterId, double logicalSize);
    // The calls so far, oldest first, for tests.
    static const QList<ReciterArtworkPrecacheCall>& calls();
    static void clearCalls();
};

} // namespace sq
