import QtQuick

// A bar's content that animates when it is exchanged: a new `key` brings the current
// `sourceComponent` in over the old one (260 ms: in with ease-out, fading up and growing from
// 0.97; out with ease-in), both aligned to the top centre, while the slot's height follows
// the new content in 260 ms, ease-out.
Item {
    id: slot
    property Component sourceComponent: null
    property string key: "reader-normal"
    readonly property int duration: 260
    property bool frontIsA: true
    readonly property Loader current: frontIsA ? a : b
    readonly property Item item: current.item

    implicitWidth: current.width
    implicitHeight: current.height
    Behavior on implicitHeight { NumberAnimation { duration: slot.duration; easing.type: Easing.OutCubic } }

    property string shownKey: ""
    // Key and component change together in one binding: both are looked at once, later.
    onSourceComponentChanged: Qt.callLater(slot.sync)
    onKeyChanged: Qt.callLater(slot.sync)
    Component.onCompleted: {
        shownKey = key
        a.sourceComponent = sourceComponent
    }

    function sync() {
        if (key === shownKey) {
            current.sourceComponent = sourceComponent
            return
        }
        shownKey = key
        swap()
    }

    function swap() {
        const incoming = frontIsA ? b : a
        const outgoing = frontIsA ? a : b
        incoming.sourceComponent = slot.sourceComponent
        incoming.z = 1
        outgoing.z = 0
        frontIsA = !frontIsA
        exchange.incoming = incoming
        exchange.outgoing = outgoing
        exchange.restart()
    }

    Loader {
        id: a
        x: (slot.width - width) / 2
        transformOrigin: Item.Top
    }
    Loader {
        id: b
        x: (slot.width - width) / 2
        transformOrigin: Item.Top
    }
    ParallelAnimation {
        id: exchange
        property Loader incoming: b
        property Loader outgoing: a
        NumberAnimation { target: exchange.incoming; property: "opacity"; from: 0; to: 1; duration: slot.duration; easing.type: Easing.OutCubic }
        NumberAnimation { target: exchange.incoming; property: "scale"; from: 0.97; to: 1; duration: slot.duration; easing.type: Easing.OutCubic }
        NumberAnimation { target: exchange.outgoing; property: "opacity"; to: 0; duration: slot.duration; easing.type: Easing.InCubic }
        NumberAnimation { target: exchange.outgoing; property: "scale"; to: 0.97; duration: slot.duration; easing.type: Easing.InCubic }
        onFinished: {
            exchange.outgoing.sourceComponent = null
            exchange.outgoing.opacity = 1
            exchange.outgoing.scale = 1
        }
    }
}
