import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.QuranAudio
import "PortraitIcons.js" as Icons

// A recitation's portrait in lists and headers: the face (its initial in the accent on the
// accent at 12 % without a picture) in a frame, the accent ring with a soft shadow when
// selected, and an optional playing badge at the bottom start corner. `heroTag` names the
// shared element; its hosts tag it (SharedElement.tag) where it flies between the screens.
Item {
    id: portrait
    property string voiceId: ""
    property string name: ""
    property string imageUrl: ""
    property real size: 56
    property real radius: 14
    property bool selected: false
    property bool playingBadge: false
    readonly property string heroTag: "reciter-portrait-" + voiceId
    readonly property real inset: selected ? 2.5 : 1
    readonly property bool showsPicture: face.showsPicture

    implicitWidth: size
    implicitHeight: size
    Accessible.role: Accessible.Graphic
    Accessible.name: name

    Rectangle {
        visible: portrait.selected
        anchors.fill: frame
        anchors.topMargin: 8
        anchors.bottomMargin: -8
        radius: frame.radius
        color: Qt.alpha(AppColors.accent, 0.12)
    }
    Rectangle {
        id: frame
        anchors.fill: parent
        radius: portrait.radius + 2
        color: "transparent"
        border.width: portrait.selected ? 2 : 1
        border.color: portrait.selected ? AppColors.accent : ReciterPalette.outline
        ReciterPortraitImage {
            id: face
            anchors.fill: parent
            anchors.margins: portrait.inset
            voiceId: portrait.voiceId
            imageUrl: portrait.imageUrl
            cornerRadius: portrait.radius
            fallback: Rectangle {
                radius: portrait.radius
                color: Qt.alpha(AppColors.accent, 0.12)
                Text {
                    anchors.centerIn: parent
                    text: PortraitRules.initialOf(portrait.name !== "" ? portrait.name : portrait.voiceId)
                    textFormat: Text.PlainText
                    color: AppColors.accent
                    font.family: AppTheme.current.font.family
                    font.pixelSize: Math.max(1, Math.round(portrait.size * 0.4))
                    font.weight: Font.Black
                }
            }
        }
    }
    Rectangle {
        visible: portrait.playingBadge
        width: 20 + 4
        height: width
        radius: width / 2
        // The bottom start corner (the right in right-to-left layouts), 3 outside the frame.
        x: portrait.LayoutMirroring.enabled ? portrait.width - width + 3 : -3
        y: portrait.height - height + 3
        color: AppColors.accent
        border.width: 2
        border.color: ReciterPalette.background
        FaIcon {
            anchors.centerIn: parent
            glyph: Icons.glyph("volume")
            size: 10
            color: AppColors.onAccent
        }
    }
}
