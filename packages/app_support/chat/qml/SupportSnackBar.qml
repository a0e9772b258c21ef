import QtQuick

// The screen's own short message, when the chrome gives no notice: a bar near the bottom that
// goes after a few seconds.
Rectangle {
    id: bar
    property QtObject style: null
    property string message: ""

    function show(text) {
        message = text
        shown = true
        timer.restart()
    }
    property bool shown: false

    objectName: "support-snack-bar"
    visible: shown
    width: Math.min(parent ? parent.width - 32 : 320, label.implicitWidth + 32)
    height: label.implicitHeight + 20
    radius: 10
    color: style.text

    Text {
        id: label
        anchors.centerIn: parent
        width: Math.min(implicitWidth, (bar.parent ? bar.parent.width - 64 : 288))
        text: bar.message
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: bar.style.background
        font.family: bar.style.fontFamily
        font.pixelSize: 14
    }
    Timer {
        id: timer
        interval: 3000
        onTriggered: bar.shown = false
    }
}
