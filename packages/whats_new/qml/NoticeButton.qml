import QtQuick
import Qirfa.WhatsNew

// A notice sheet's button by its look: "primary", a full-width stadium of the accent gradient
// with its label on the accent; "outlined", a full-width outline in the accent hue with its
// label in the primary text colour; "secondary", a smaller centred stadium tinted with the
// accent; "text", a centred label in the secondary text colour alone.
Item {
    id: button
    property WhatsNewTheme theme: null
    property string text: ""
    property bool primary: true
    property string look: primary ? "primary" : "outlined"
    readonly property bool wide: look === "primary" || look === "outlined"
    signal clicked()

    objectName: "noticeButton:" + text
    width: wide || !parent ? (parent ? parent.width : 200) : Math.min(parent.width, label.implicitWidth + 48)
    x: wide || !parent ? 0 : (parent.width - width) / 2
    height: wide ? 52 : 44
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: button.clicked()

    Rectangle {
        objectName: "noticeButtonFill"
        anchors.fill: parent
        radius: height / 2
        visible: button.look === "primary"
        opacity: tap.pressed ? 0.85 : 1
        gradient: Gradient {
            GradientStop { position: 0; color: button.theme ? button.theme.accentTop : "gray" }
            GradientStop { position: 1; color: button.theme ? button.theme.accentBottom : "gray" }
        }
    }
    Rectangle {
        anchors.fill: parent
        radius: height / 2
        visible: button.look === "outlined" || button.look === "secondary"
        color: !button.theme ? "transparent"
               : button.look === "secondary"
                 ? Qt.rgba(button.theme.accent.r, button.theme.accent.g, button.theme.accent.b, tap.pressed ? 0.2 : 0.12)
                 : tap.pressed ? Qt.rgba(button.theme.accent.r, button.theme.accent.g, button.theme.accent.b, 0.1)
                               : "transparent"
        border.width: button.look === "outlined" ? 1.5 : 0
        border.color: button.theme ? button.theme.accent : "gray"
    }
    Text {
        id: label
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 32)
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        text: button.theme ? button.theme.n(button.text) : button.text
        textFormat: Text.PlainText
        color: !button.theme ? "black"
               : button.look === "primary" ? button.theme.onAccent
               : button.look === "text" ? button.theme.textSecondary : button.theme.textPrimary
        opacity: button.look === "text" && tap.pressed ? 0.6 : 1
        font.family: button.theme ? button.theme.fontFamily : ""
        font.pixelSize: button.wide ? 16 : 15
        font.weight: button.look === "text" ? Font.Normal : Font.DemiBold
        Accessible.ignored: true
    }
    MouseArea {
        id: tap
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: button.clicked()
    }
}
