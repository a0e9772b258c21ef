import QtQuick
import QtQuick.Controls
import Qirfa.Mawsuah.Blocks

// The context menu of a selectable text: copy what the selection holds, or select it all.
Menu {
    id: menu
    property MawsuahSelection selection
    MenuItem {
        objectName: "mawsuah-menu-copy"
        text: "نسخ"
        enabled: menu.selection !== null && menu.selection.hasSelection
        onTriggered: menu.selection.copy()
    }
    MenuItem {
        objectName: "mawsuah-menu-select-all"
        text: "تحديد الكل"
        onTriggered: menu.selection.selectAll()
    }
    onClosed: menu.destroy()
}
