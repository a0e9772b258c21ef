import QtQuick
import Qirfa.Theme
import Qirfa.QuranAudio

// The small square artwork of the players and the shell: the voice's portrait decoded at the
// drawn pixel size, clipped to a circle; without one the name's first letter in the tint on
// the tint at 14 %. Read as an image named after the voice.
Item {
    id: art
    property string voiceId: ""
    property string name: ""
    property real size: 22
    property color tint: AppColors.accent

    implicitWidth: size
    implicitHeight: size
    Accessible.role: Accessible.Graphic
    Accessible.name: name

    ReciterPortraitImage {
        anchors.fill: parent
        voiceId: art.voiceId
        decodeWidth: PortraitRules.pixelsFor(art.size)
        alignment: Qt.point(0, 0)
        cornerRadius: art.size / 2
        fallback: Rectangle {
            radius: art.size / 2
            color: Qt.alpha(art.tint, 0.14)
            Text {
                anchors.centerIn: parent
                text: PortraitRules.initialOf(art.name)
                textFormat: Text.PlainText
                color: art.tint
                font.family: AppTheme.current.font.family
                font.pixelSize: Math.max(1, Math.round(art.size / 2))
                font.weight: Font.ExtraBold
            }
        }
    }
}
