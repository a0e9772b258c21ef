import QtQuick

// Grows the band up from the bottom edge as it comes (300 ms, ease-out cubic) and shrinks it
// back with its last content still drawn as it goes (240 ms, ease-in cubic).
Item {
    id: presence
    property bool present: false
    default property alias content: holder.data
    // 0..1, eased.
    property real amount: present ? 1 : 0
    readonly property bool drawn: amount > 0

    // The content's full height, its offset from the top included.
    readonly property real contentHeight: holder.childrenRect.y + holder.childrenRect.height
    implicitHeight: contentHeight * amount
    clip: true
    visible: drawn

    Behavior on amount {
        NumberAnimation {
            duration: presence.present ? 300 : 240
            easing.type: presence.present ? Easing.OutCubic : Easing.InCubic
        }
    }

    Item {
        id: holder
        width: presence.width
        height: presence.contentHeight
        anchors.bottom: parent.bottom
    }
}
