import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.PrintLabels
import Qirfa.Numerals
import Qirfa.Quran.Chrome

// The cue bubble above the capsule: the surah and page, then the event being announced
// (the sajda sign before a sajda's label), cross-fading from one event to the next.
Item {
    id: bubble
    property int page: 1
    property string surahName: ""
    property real s: 1
    property var event: null

    readonly property real padH: 14 * s
    readonly property real padV: 6 * s
    implicitWidth: row.implicitWidth + 2 * padH
    implicitHeight: row.implicitHeight + 2 * padV
    Behavior on implicitWidth { NumberAnimation { duration: 180; easing.type: Easing.OutCubic } }

    opacity: 0
    Component.onCompleted: opacity = 1
    Behavior on opacity { NumberAnimation { duration: 120 } }

    SoftShadow {
        anchors.fill: parent
        anchors.margins: -24
        shapeMargin: 24
        radius: bubble.height / 2
        outsideOnly: true
        layers: [{ color: Qt.rgba(0, 0, 0, AppColors.isDark ? 0.36 : 0.12), blur: 12, dx: 0, dy: 3 }]
    }
    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: AppColors.card
        border.width: 1
        border.color: AppColors.border
    }
    Row {
        id: row
        anchors.centerIn: parent
        LayoutMirroring.enabled: true
        LayoutMirroring.childrenInherit: true
        SurahNameGlyph {
            visible: bubble.surahName !== ""
            anchors.verticalCenter: parent.verticalCenter
            name: bubble.surahName
            size: 14 * bubble.s
            color: AppColors.textPrimary
            fallbackFont: ReaderChromeLayout.font(14 * bubble.s, 700)
        }
        Text {
            visible: bubble.surahName !== ""
            anchors.verticalCenter: parent.verticalCenter
            text: " · "
            textFormat: Text.PlainText
            font: ReaderChromeLayout.font(14 * bubble.s, 700)
            color: AppColors.textSecondary
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: Numerals.format(bubble.page)
            textFormat: Text.PlainText
            font: ReaderChromeLayout.font(15 * bubble.s, 900)
            color: AppColors.primary
        }
        Item {
            id: slot
            anchors.verticalCenter: parent.verticalCenter
            readonly property var ev: bubble.event
            width: ev ? eventRow.implicitWidth : 0
            height: eventRow.implicitHeight
            Behavior on width { NumberAnimation { duration: 180; easing.type: Easing.OutCubic } }
            Row {
                id: eventRow
                opacity: slot.ev ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: 180; easing.type: slot.ev ? Easing.OutCubic : Easing.InCubic } }
                Item { width: 8 * bubble.s; height: 1 }
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 1
                    height: 13 * bubble.s
                    color: AppColors.border
                }
                Item { width: 8 * bubble.s; height: 1 }
                Text {
                    objectName: "sajdaSign"
                    visible: !!slot.ev && slot.ev.kind === "sajda"
                    anchors.verticalCenter: parent.verticalCenter
                    text: "۩"
                    textFormat: Text.PlainText
                    font.family: "QuranicFont"
                    font.pixelSize: 21 * bubble.s
                    lineHeight: 1
                    color: AppColors.primary
                }
                Item { visible: !!slot.ev && slot.ev.kind === "sajda"; width: 4 * bubble.s; height: 1 }
                Text {
                    objectName: "cueLabel"
                    anchors.verticalCenter: parent.verticalCenter
                    text: slot.ev ? slot.ev.label : ""
                    textFormat: Text.PlainText
                    font: ReaderChromeLayout.font(14 * bubble.s, 800)
                    color: AppColors.primary
                }
            }
        }
    }
}
