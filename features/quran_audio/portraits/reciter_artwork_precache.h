#pragma once

// `ReciterArtwork.precache`: warms the decoded pictures with a voice's portrait at the size a
// player's artwork will draw it (size × the screen's ratio, 3 without one, rounded up), so the
// artwork shows at once. The voice is resolved without a catalogue address; anything that
// fails is ignored (a precache is a hint).

#include <QtCore/QString>

class QQuickItem;

namespace sq {

class ReciterArtwork
{
public:
    static void precache(QQuickItem* context, const QString& reciterId, double logicalSize);
};

} // namespace sq
