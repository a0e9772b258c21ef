import QtQuick

// A text that cross-fades to its new content whenever `key` changes (the old text fades out
// while the new one fades in). Its lines are `lineHeight` pixels apart.
Item {
    id: root

    property var key
    property string text
    property alias font: current.font
    property alias color: current.color
    property alias lineHeight: current.lineHeight
    property int duration: 180

    implicitHeight: current.implicitHeight
    implicitWidth: current.implicitWidth

    onKeyChanged: {
        previous.text = current.text
        fade.restart()
    }

    Text {
        id: previous
        width: root.width
        opacity: 0
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter
        font: current.font
        color: current.color
        lineHeightMode: Text.FixedHeight
        lineHeight: current.lineHeight
    }
    Text {
        id: current
        objectName: "crossFadeCurrent"
        width: root.width
        text: root.text
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter
        lineHeightMode: Text.FixedHeight
    }
    ParallelAnimation {
        id: fade
        NumberAnimation { target: previous; property: "opacity"; from: 1; to: 0; duration: root.duration }
        NumberAnimation { target: current; property: "opacity"; from: 0; to: 1; duration: root.duration }
    }
}
