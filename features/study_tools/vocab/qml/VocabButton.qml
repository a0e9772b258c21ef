import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.StudyTools.Vocab

// A wide pill: the primary one in the accent fill, the other on the card with a border;
// without an action half-opaque and inert.
Rectangle {
    id: button
    property string label
    property var tapAction: null
    property bool primary: false
    property int glyph: 0
    readonly property bool live: typeof tapAction === "function"

    implicitHeight: 52
    radius: 26
    opacity: live ? 1 : 0.5
    color: primary ? AppColors.accentFill : AppColors.card
    border.width: primary ? 0 : 1
    border.color: AppColors.border
    Accessible.role: Accessible.Button
    Accessible.name: label

    Row {
        anchors.centerIn: parent
        spacing: 8
        FaIcon {
            anchors.verticalCenter: parent.verticalCenter
            visible: button.glyph > 0
            glyph: button.glyph
            size: 14
            color: caption.color
        }
        VocabText {
            id: caption
            anchors.verticalCenter: parent.verticalCenter
            wrapMode: Text.NoWrap
            text: button.label
            color: button.primary ? AppColors.onAccentFill : AppColors.textPrimary
            font.weight: Font.ExtraBold
            lineHeight: 1
        }
    }
    TapHandler {
        enabled: button.live
        onTapped: button.tapAction()
    }
}
