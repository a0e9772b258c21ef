import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.StudyTools.Vocab

// One meaning to choose: open, or after the answer right (the check), wrong (the cross) or
// dimmed. Only an open row reacts.
Rectangle {
    id: option
    property string text
    property string optionState: "open"
    property var tapAction: null
    readonly property color rightColour: AppColors.chrome.tint(Qt.color("#2E8B6E"))
    readonly property color wrongColour: AppColors.chrome.tint(Qt.color("#C4553D"))
    readonly property color toneColour: optionState === "right" ? rightColour : wrongColour
    readonly property bool marked: optionState === "right" || optionState === "wrong"

    implicitHeight: Math.max(52, label.implicitHeight + 20)
    radius: 16
    opacity: optionState === "dim" ? 0.45 : 1
    color: marked ? Qt.rgba(toneColour.r, toneColour.g, toneColour.b, 0.11) : AppColors.card
    border.color: marked ? toneColour : AppColors.border
    border.width: marked ? 1.6 : 1
    Accessible.role: Accessible.Button
    Accessible.name: text

    VocabText {
        id: label
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.right: mark.left
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        text: option.text
        font.weight: Font.Bold
        lineHeight: 1.25
    }
    FaIcon {
        id: mark
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        visible: option.marked
        glyph: option.optionState === "right" ? 0xF00C : 0xF00D
        size: 15
        color: option.toneColour
    }
    TapHandler {
        enabled: option.optionState === "open" && typeof option.tapAction === "function"
        onTapped: option.tapAction()
    }
}
