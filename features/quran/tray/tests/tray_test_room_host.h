#pragma once

// The room a page would plan for its tray, for tests that host the tray on a page of their own:
// the tray places itself by its anchor unless its host hands it a plan, as the reader's leaf
// and column do. Wide and spread pages and side panels get none, as in the reader; unlike the
// reader's compact leaf, a middle ayah floats beside its lines.

#include "features/quran/tray/ayah_tray_layout.h"

#include <QtCore/QMarginsF>
#include <QtCore/QRectF>
#include <QtCore/QVariant>

#include <vector>

namespace sq::testing {

inline QVariantMap trayTestRoom(QSizeF size, const QVariantList& lineRects, QRectF anchor, int detent,
                                const QVariant& heldHeight, bool compact, bool inSpread = false,
                                double panelWidth = 0, QMarginsF insets = {})
{
    if (size.isEmpty() || panelWidth > 0 || isWideBookSpreadLayout(size, inSpread) || lineRects.isEmpty())
        return {};
    std::vector<QRectF> lines;
    for (const QVariant& line : lineRects)
        lines.push_back(line.toRectF());
    QRectF box = lines.front();
    for (const QRectF& line : lines)
        box = box.united(line);
    AyahTrayRoomInputs room;
    room.size = size;
    room.compact = compact;
    room.detent = detent;
    room.lines = lines;
    room.ayahBox = box;
    room.focus = anchor;
    room.anchor = anchor;
    room.heldHeight = ayahTrayHeldHeightOf(heldHeight);
    room.insets = insets;
    // A page of its own keeps no dock it has had: each plan places the tray anew.
    room.keepDocked = false;
    return ayahTrayRoomToMap(resolveAyahTrayRoom(room));
}

} // namespace sq::testing
