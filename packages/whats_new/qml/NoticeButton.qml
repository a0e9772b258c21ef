import QtQuick
import Qirfa.WhatsNew

// A notice sheet's button: the primary one a full-width stadium of the accent gradient with
// its label on the accent, the secondary an outline in the accent hue with its label in the
// primary text colour.
Item {
    id: button
    property WhatsNewTheme theme: null
    property string text: ""
    property bool primary: true
    signal clicked()

    objectName: "noticeButton:" + text
    width: parent ? parent.width : 200
    height: 52
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: button.clicked()

    Rectangle {
        objectName: "noticeButtonFill"
        anchors.fill: parent
        radius: height / 2
        visible: button.primary
        opacity: tap.pressed ? 0.85 : 1
        gradient: Gradient {
            GradientStop { position: 0; color: button.theme ? button.theme.accentTop : "gray" }
            GradientStop { position: 1; color: button.theme ? button.theme.accentBottom : "gray" }
        }
    }
    Rectangle {
        anchors.fill: parent
        radius: height / 2
        visible: !button.primary
        color: tap.pressed && button.theme ? Qt.rgba(button.theme.accent.r, button.theme.accent.g, button.theme.accent.b, 0.1)
                                           : "transparent"
        border.width: 1.5
        border.color: button.theme ? button.theme.accent : "gray"
    }
    Text {
        anchors.centerIn: parent
        width: parent.width - 32
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        text: button.theme ? button.theme.n(button.text) : button.text
        textFormat: Text.PlainText
        color: button.theme ? (button.primary ? button.theme.onAccent : button.theme.textPrimary) : "black"
        font.family: button.theme ? button.theme.fontFamily : ""
        font.pixelSize: 16
        font.weight: Font.DemiBold
        Accessible.ignored: true
    }
    MouseArea {
        id: tap
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: button.clicked()
    }
}
