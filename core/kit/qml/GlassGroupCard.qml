import QtQuick

// A card of the given colour and radius, outlined by the solid border side when given, else
// the border side ({color, width}); changes of shape and border animate over 200 ms.
Rectangle {
    id: card
    property real cornerRadius: 16
    property var borderSide: null
    property var solidBorderSide: null
    readonly property var side: solidBorderSide ? solidBorderSide : borderSide
    default property alias content: holder.data

    radius: cornerRadius
    border.width: side ? (side.width === undefined ? 1 : side.width) : 0
    border.color: side ? side.color : "transparent"
    clip: true
    Behavior on radius { NumberAnimation { duration: 200 } }
    Behavior on border.color { ColorAnimation { duration: 200 } }
    Behavior on border.width { NumberAnimation { duration: 200 } }

    Item {
        id: holder
        anchors.fill: parent
    }
}
