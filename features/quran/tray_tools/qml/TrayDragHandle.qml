import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Quran.TrayTools

// A row's 44 by 44 drag handle (the drag-indicator icon, 22): dragging it reports how far
// the row has moved along the list; lifting it ends the drag. While the dragged row overlaps
// the list's edge the list scrolls (TrayTools.dragEdgeVelocity), and the travel counts the
// content scrolled under the finger, so the row stays under it and drops where it shows.
Item {
    id: handle
    property string label: ""
    // The list that scrolls and the row that is dragged (drawn at `travel`).
    property Flickable view: null
    property Item row: null
    readonly property bool active: drag.active
    property real scrolled: 0
    readonly property real travel: drag.active ? drag.translation.y + scrolled : 0
    signal dropped(real travel)

    implicitWidth: 44
    implicitHeight: 44
    Accessible.role: Accessible.Button
    Accessible.name: label

    FaIcon {
        anchors.centerIn: parent
        glyph: 0xF58E
        size: 22
        color: AppColors.textSecondary
    }
    DragHandler {
        id: drag
        target: null
        xAxis.enabled: false
        property real last: 0
        property real startY: 0
        onTranslationChanged: if (active) last = translation.y
        onActiveChanged: {
            if (active) {
                startY = handle.view ? handle.view.contentY : 0
                handle.scrolled = 0
            } else {
                handle.dropped(last + handle.scrolled)
                handle.scrolled = 0
            }
        }
    }
    Timer {
        interval: 16
        repeat: true
        running: drag.active && handle.view !== null && handle.row !== null
        onTriggered: {
            const view = handle.view
            const top = handle.row.mapToItem(view, 0, 0).y
            const speed = TrayTools.dragEdgeVelocity(top, top + handle.row.height, 0, view.height)
            if (speed === 0)
                return
            const least = view.originY
            const most = Math.max(least, view.originY + view.contentHeight - view.height)
            view.contentY = Math.max(least, Math.min(most, view.contentY + speed * interval / 1000))
            handle.scrolled = view.contentY - drag.startY
        }
    }
}
