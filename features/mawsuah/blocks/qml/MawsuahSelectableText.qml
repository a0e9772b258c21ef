import QtQuick
import Qirfa.Theme
import Qirfa.Mawsuah.Blocks

// A read-only rich text that takes part in a selection over many texts: a press starts the
// selection here, a drag carries it into the texts before or after, a click on a link that is
// a tap target answers `tapped`. The pointer is a hand over a target and the text cursor
// elsewhere; Ctrl+C and the context menu ("نسخ", "تحديد الكل") copy what the selection holds.
TextEdit {
    id: edit

    // The selection this text belongs to; its own when none is given.
    property MawsuahSelection textSelection: ownSelection
    property int selectionBlock: 0
    property int selectionRow: 0
    property int selectionColumn: -1
    // Whether a link of the text is a tap target.
    property var isTarget: function (link) { return false }
    readonly property alias pointer: pointerArea

    signal tapped(string link)

    readOnly: true
    textFormat: TextEdit.RichText
    wrapMode: TextEdit.Wrap
    selectByMouse: false
    activeFocusOnPress: false
    persistentSelection: true
    color: AppColors.textPrimary
    selectionColor: AppColors.chrome.accentWash(0.35)
    selectedTextColor: AppColors.textPrimary

    MawsuahSelection { id: ownSelection }

    function openMenu(x, y) {
        const component = Qt.createComponent("MawsuahSelectionMenu.qml")
        if (component.status !== Component.Ready)
            return null
        const menu = component.createObject(edit, { selection: edit.textSelection })
        if (menu)
            menu.popup(x, y)
        return menu
    }

    property MawsuahSelection attachedTo: null
    function reattach() {
        if (attachedTo && attachedTo !== textSelection)
            attachedTo.detach(edit)
        if (textSelection)
            textSelection.attach(edit, selectionBlock, selectionRow, selectionColumn)
        attachedTo = textSelection
    }
    Component.onCompleted: reattach()
    Component.onDestruction: if (attachedTo) attachedTo.detach(edit)
    // A selection or place given after completion takes the text over.
    onTextSelectionChanged: if (attachedTo) reattach()
    onSelectionBlockChanged: if (attachedTo) reattach()
    onSelectionRowChanged: if (attachedTo) reattach()
    onSelectionColumnChanged: if (attachedTo) reattach()

    Keys.onPressed: (event) => {
        if (event.matches(StandardKey.Copy)) {
            edit.textSelection.copy()
            event.accepted = true
        } else if (event.matches(StandardKey.SelectAll)) {
            edit.textSelection.selectAll()
            event.accepted = true
        }
    }

    MouseArea {
        id: pointerArea
        property point pressedAt
        property bool dragged: false
        anchors.fill: parent
        hoverEnabled: true
        preventStealing: true
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        cursorShape: edit.isTarget(edit.linkAt(mouseX, mouseY)) ? Qt.PointingHandCursor : Qt.IBeamCursor
        onPressed: (mouse) => {
            if (mouse.button === Qt.RightButton) {
                edit.openMenu(mouse.x, mouse.y)
                return
            }
            edit.forceActiveFocus()
            pressedAt = Qt.point(mouse.x, mouse.y)
            dragged = false
            edit.textSelection.press(edit, mouse.x, mouse.y)
        }
        onPositionChanged: (mouse) => {
            if (!pressed || !(mouse.buttons & Qt.LeftButton))
                return
            if (!dragged && Math.abs(mouse.x - pressedAt.x) + Math.abs(mouse.y - pressedAt.y) < 4)
                return
            dragged = true
            edit.textSelection.drag(edit, mouse.x, mouse.y)
        }
        onReleased: (mouse) => {
            if (mouse.button !== Qt.LeftButton || dragged)
                return
            const link = edit.linkAt(mouse.x, mouse.y)
            if (link.length > 0 && edit.isTarget(link))
                edit.tapped(link)
        }
    }
}
