import QtQuick

// A small text button in the accent colour (the recording row's and the video row's cancel).
Item {
    id: button
    property QtObject style: null
    property string text: ""
    signal activated()

    implicitWidth: label.implicitWidth + 20
    implicitHeight: 32
    width: implicitWidth
    height: implicitHeight
    opacity: enabled ? 1 : 0.4
    Accessible.role: Accessible.Button
    Accessible.name: text

    Text {
        id: label
        anchors.centerIn: parent
        text: button.text
        textFormat: Text.PlainText
        color: button.style.accent
        font.family: button.style.fontFamily
        font.pixelSize: 14
        font.bold: true
    }
    TapHandler {
        enabled: button.enabled
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: button.activated()
    }
}
