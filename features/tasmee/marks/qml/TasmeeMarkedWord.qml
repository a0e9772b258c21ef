import QtQuick
import Qirfa.Theme
import Qirfa.Tasmee

// One word of an ayah drawn as typed text, boxed and underlined in the flag colour when a
// sitting flagged it (a stronger fill when it was not heard at all).
Item {
    id: word
    property string text: ""
    property bool flagged: false
    property bool missed: false
    property color colour: TasmeeMarkColours.alert
    property real size: 17
    property bool dimOthers: true

    readonly property real padX: flagged ? 4 : 0
    readonly property real padY: flagged ? 1 : 0

    implicitWidth: label.implicitWidth + 2 * padX
    implicitHeight: label.implicitHeight + 2 * padY

    Rectangle {
        objectName: "tasmeeMarkedWordBox"
        anchors.fill: parent
        visible: word.flagged
        radius: 6
        color: Qt.alpha(word.colour, word.missed ? 0.2 : 0.13)
    }
    Text {
        id: label
        x: word.padX
        y: word.padY
        text: word.text
        textFormat: Text.PlainText
        font: AppTextStyles.quranText(word.size).font
        lineHeightMode: Text.FixedHeight
        lineHeight: word.size * 1.85
        color: word.flagged || !word.dimOthers ? AppColors.textPrimary : AppColors.textSecondary
    }
    Rectangle {
        objectName: "tasmeeMarkedWordLine"
        visible: word.flagged
        x: word.padX
        width: label.width
        height: 1.6
        y: word.height - word.padY - height
        color: Qt.alpha(word.colour, 0.7)
    }
}
