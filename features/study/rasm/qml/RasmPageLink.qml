import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Study

// The rule's page in the printed book: an open book, the reference and a chevron; one button
// for accessibility, read "افتح " and the reference.
Item {
    id: root
    property var rule: null
    property color color: "black"
    property var onOpen: null
    property real small: 1
    readonly property string reference: rule ? RasmInkRules.pageRef(rule.page) : ""
    objectName: "rasmPageLink"
    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight + 8
    Accessible.role: Accessible.Button
    Accessible.name: "افتح " + reference
    Accessible.onPressAction: open()

    function open() {
        if (typeof root.onOpen === "function")
            root.onOpen(root.rule)
    }

    Row {
        id: row
        y: 4
        layoutDirection: Qt.RightToLeft
        FaIcon {
            anchors.verticalCenter: parent.verticalCenter
            glyph: 0xF518
            size: 11 * root.small
            color: root.color
        }
        Item { width: 6; height: 1 }
        Text {
            objectName: "rasmPageRef"
            anchors.verticalCenter: parent.verticalCenter
            text: root.reference
            textFormat: Text.PlainText
            font.family: AppTheme.current.font.family
            font.pixelSize: 11.5 * root.small
            font.weight: 800
            color: root.color
        }
        Item { width: 4; height: 1 }
        FaIcon {
            anchors.verticalCenter: parent.verticalCenter
            glyph: 0xF053
            size: 8 * root.small
            color: root.color
            opacity: 0.7
        }
    }
    TapHandler {
        onTapped: root.open()
    }
}
