#pragma once

// A leaf's side of the tray walk: on a step it has not seen, a leaf whose tray is open moves
// its selection to the neighbouring ayah of its page (the tray's card stays), or, when the
// step leaves the page (or the selected ayah is not among the page's), asks the screen to
// walk off the page. UI thread only.

#include "data/mushaf_geometry/libyan_mushaf_map.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <functional>

namespace sq {

class LeafSelection;
class TrayWalk;

class LeafTrayWalk : public QObject
{
    Q_OBJECT

public:
    struct Ports
    {
        std::function<int()> page;
        std::function<const QList<LibyanAyahRegion>&()> regions;
        // The screen's walk off the page (page, step, the selected ayah).
        std::function<void(int page, int step, const LibyanAyahRegion& current)> walkOffPage;
    };

    LeafTrayWalk(LeafSelection* selection, Ports ports, QObject* parent = nullptr);

    // Follows the walk from its current serial on (a step made before is not this leaf's).
    void follow(TrayWalk* walk);
    // The walk moved: one step, once per serial.
    void stepped();
    // The selection moves by `step` within the page, else the walk leaves the page.
    void stepSelectedAyah(int step);

private:
    LeafSelection* m_selection;
    Ports m_ports;
    QPointer<TrayWalk> m_walk;
    QMetaObject::Connection m_sub;
    int m_seen = 0;
};

} // namespace sq
