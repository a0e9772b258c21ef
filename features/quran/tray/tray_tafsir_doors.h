#pragma once

// Where the tray's tafsir leads beyond the tray: the tafsir under the ayahs at the tray's
// ayah in its chosen book. The study room registers the real one (the tafsir card's own
// door), so the rail's books menu and the card go the same way; a host without it answers
// nothing.

#include <QtCore/QObject>

namespace sq {

class TrayTafsirDoors
{
public:
    virtual ~TrayTafsirDoors() = default;
    // `overlay` is the tray's AyahTrayOverlayState.
    virtual void openUnderAyahs(QObject* overlay) = 0;
};

} // namespace sq
