#pragma once

// The room a bench's window plans for its tray, as the reader's leaf does (the tray itself
// plans none): planned at once and again whenever the tray asks for another detent or held
// height.

#include "features/quran/tray/ayah_tray_overlay_state.h"
#include "features/quran/tray/tests/tray_test_room_host.h"

#include <QtQuick/QQuickItem>

namespace sq::bench {

inline bool planTrayRoom(QQuickItem* tray, QSizeF size, const QVariantList& lines, QRectF anchor)
{
    auto* overlay = tray ? qobject_cast<AyahTrayOverlayState*>(tray->property("overlay").value<QObject*>()) : nullptr;
    if (!overlay)
        return false;
    const auto plan = [tray, overlay, size, lines, anchor] {
        tray->setProperty("hostRoom", testing::trayTestRoom(size, lines, anchor, overlay->detent(),
                                                            overlay->heldHeightValue(), overlay->compact()));
    };
    plan();
    QObject::connect(overlay, &AyahTrayOverlayState::roomAskChanged, tray, plan);
    return true;
}

} // namespace sq::bench
