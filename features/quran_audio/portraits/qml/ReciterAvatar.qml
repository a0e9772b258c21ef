import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.QuranAudio
import "PortraitIcons.js" as Icons

// The selected reciter's avatar of the listening set-up: 54 across, the portrait in a circle
// inside an accent ring with its shadow, the display name's initial on the accent at 12 %
// without a picture, and a check badge at the bottom end corner.
Item {
    id: avatar
    property string voiceId: ""
    property string assetPath: ""
    property string name: ""
    property string imageUrl: ""

    implicitWidth: 54
    implicitHeight: 54
    Accessible.role: Accessible.Graphic
    Accessible.name: name

    Rectangle {
        anchors.fill: ring
        anchors.topMargin: 6
        anchors.bottomMargin: -6
        radius: width / 2
        color: Qt.alpha(AppColors.accent, 0.16)
    }
    Rectangle {
        id: ring
        anchors.fill: parent
        radius: width / 2
        color: AppColors.background
        border.width: 2
        border.color: AppColors.accent
        Behavior on border.color { ColorAnimation { duration: 180; easing.type: Easing.OutCubic } }
        ReciterPortraitImage {
            anchors.fill: parent
            anchors.margins: 3
            voiceId: avatar.voiceId
            imageUrl: avatar.imageUrl
            cornerRadius: width / 2
            fallback: Rectangle {
                radius: width / 2
                color: Qt.alpha(AppColors.accent, 0.12)
                Text {
                    anchors.centerIn: parent
                    text: PortraitRules.initialOf(avatar.name)
                    textFormat: Text.PlainText
                    color: AppColors.accent
                    font.family: AppTheme.current.font.family
                    font.pixelSize: 20
                    font.weight: Font.Black
                }
            }
        }
    }
    Rectangle {
        width: 22
        height: 22
        radius: 11
        // The bottom end corner (the left in right-to-left layouts), 2 outside.
        x: avatar.LayoutMirroring.enabled ? -2 : avatar.width - width + 2
        y: avatar.height - height + 2
        color: AppColors.accent
        border.width: 2
        border.color: AppColors.background
        FaIcon {
            anchors.centerIn: parent
            glyph: Icons.glyph("check")
            size: 10
            color: AppColors.onAccent
        }
    }
}
