import QtQuick
import Qirfa.Theme
import Qirfa.Kit

// A row's 44 by 44 drag handle (the drag-indicator icon, 22): dragging it reports how far
// the row has moved along the list; lifting it ends the drag.
Item {
    id: handle
    property string label: ""
    readonly property bool active: drag.active
    readonly property real travel: drag.active ? drag.translation.y : 0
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
        onTranslationChanged: if (active) last = translation.y
        onActiveChanged: if (!active) handle.dropped(last)
    }
}
