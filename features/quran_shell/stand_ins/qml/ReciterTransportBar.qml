import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.QuranShell

// Stand-in of the recitation interface's transport bar: a plain bar ("سورة" and the surah
// name, play or pause) of the queue's current item, at most 560 wide, centred at the bottom
// 10 above it; only its empty frame while the queue is not active; the last bar it built while
// not live. `floating` (no bottom safe area), the expanded flag's owner and the side inset are
// what the real bar takes.
Item {
    id: bar

    property QtObject service: null
    property bool floating: true
    property QtObject expandedOwner: null
    property real sideInset: 0
    property bool live: true
    readonly property alias model: barModel

    objectName: "reciter-transport-bar"
    implicitHeight: barModel.shown ? card.height + 10 : 0

    ReciterTransportBarModel {
        id: barModel
        service: bar.service
        live: bar.live
    }

    SoftShadow {
        visible: card.visible
        anchors.fill: card
        anchors.margins: -24
        shapeMargin: 24
        radius: card.radius
        outsideOnly: true
        layers: [{ color: Qt.rgba(0, 0, 0, AppColors.isDark ? 0.4 : 0.14), blur: 18, dx: 0, dy: 6 }]
    }
    Rectangle {
        id: card
        objectName: "reciter-transport-card"
        visible: barModel.shown
        width: Math.min(560, bar.width - 2 * bar.sideInset)
        height: 58
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 10
        radius: 18
        color: AppColors.card
        border.width: 1
        border.color: AppColors.border
        LayoutMirroring.enabled: true
        LayoutMirroring.childrenInherit: true

        Text {
            objectName: "reciter-transport-title"
            anchors.right: parent.right
            anchors.rightMargin: 18
            anchors.left: playButton.right
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            text: barModel.title
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            elide: Text.ElideRight
            color: AppColors.textPrimary
            font.family: AppTheme.current.font.family
            font.pixelSize: 15
            font.weight: 600
        }
        Rectangle {
            id: playButton
            objectName: "reciter-transport-play"
            anchors.left: parent.left
            anchors.leftMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            width: 40
            height: 40
            radius: 20
            color: AppColors.accentFill
            Accessible.role: Accessible.Button
            Accessible.name: barModel.playing ? "إيقاف مؤقت" : "تشغيل"
            Accessible.onPressAction: barModel.togglePlay()

            FaIcon {
                anchors.centerIn: parent
                glyph: barModel.playing ? 0xF04C : 0xF04B
                size: 15
                color: AppColors.onAccentFill
            }
            MouseArea {
                anchors.fill: parent
                onClicked: barModel.togglePlay()
            }
        }
    }
}
