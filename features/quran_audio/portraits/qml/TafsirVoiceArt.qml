import QtQuick
import QtQuick.Shapes
import Qirfa.QuranAudio
import Qirfa.Kit
import "PortraitIcons.js" as Icons

// A tafsir voice's drawn art: a gold diagonal gradient, an inner frame from a side of 40, an
// open book and, from a side of 52, the voice's short name under it.
Item {
    id: art
    property string voiceId: ""
    // Drawn as a disc (inside a round photo frame).
    property bool round: false
    readonly property string surname: PortraitRules.tafsirSurnameOf(voiceId)
    readonly property var layout: PortraitRules.tafsirArt(Math.min(width, height), surname !== "")

    implicitWidth: 48
    implicitHeight: 48
    Accessible.ignored: true

    // The diagonal gradient, from the top right to the bottom left, filling the space.
    Shape {
        anchors.fill: parent
        visible: !art.round
        ShapePath {
            strokeWidth: -1
            fillGradient: LinearGradient {
                x1: art.width; y1: 0
                x2: 0; y2: art.height
                GradientStop { position: 0; color: "#B8913F" }
                GradientStop { position: 1; color: "#5E4319" }
            }
            startX: 0; startY: 0
            PathLine { x: art.width; y: 0 }
            PathLine { x: art.width; y: art.height }
            PathLine { x: 0; y: art.height }
            PathLine { x: 0; y: 0 }
        }
    }
    Shape {
        anchors.fill: parent
        visible: art.round
        ShapePath {
            strokeWidth: -1
            fillGradient: LinearGradient {
                x1: art.width; y1: 0
                x2: 0; y2: art.height
                GradientStop { position: 0; color: "#B8913F" }
                GradientStop { position: 1; color: "#5E4319" }
            }
            PathAngleArc {
                centerX: art.width / 2; centerY: art.height / 2
                radiusX: art.width / 2; radiusY: art.height / 2
                startAngle: 0; sweepAngle: 360
            }
        }
    }
    Rectangle {
        visible: art.layout.innerFrame
        anchors.fill: parent
        anchors.margins: art.layout.frameInset
        radius: art.round ? width / 2 : art.layout.frameRadius
        color: "transparent"
        border.width: 0.8
        border.color: Qt.rgba(0xFB / 255, 0xF3 / 255, 0xE2 / 255, 0.28)
    }
    Column {
        anchors.centerIn: parent
        spacing: art.layout.surnameGap
        FaIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            glyph: Icons.glyph("bookOpen")
            size: art.layout.iconSize
            color: "#FBF3E2"
        }
        Text {
            visible: art.layout.surname
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, art.width * 0.86)
            text: art.surname
            textFormat: Text.PlainText
            color: "#FBF3E2"
            font.pixelSize: Math.max(1, Math.round(art.layout.surnameSize))
            font.weight: Font.ExtraBold
            lineHeight: 1.2
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignHCenter
            maximumLineCount: 1
            LayoutMirroring.enabled: true
        }
    }
}
