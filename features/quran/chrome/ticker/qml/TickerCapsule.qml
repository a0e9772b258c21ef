import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.PrintLabels
import Qirfa.Numerals
import Qirfa.Quran.Chrome

// The ticker at rest: a stadium in the bottom chrome with the surah, a divider, "الصفحة" and
// the page number on one line, shrunk to fit (never enlarged). Its content fades out while
// the panel is open. The ticker's slider node speaks for it.
Item {
    id: capsule
    property string surahName: ""
    property int page: 1
    property real s: 1
    property bool hidden: false

    implicitHeight: 38 * s
    Accessible.ignored: true

    SoftShadow {
        anchors.fill: parent
        anchors.margins: -16
        shapeMargin: 16
        radius: capsule.height / 2
        outsideOnly: true
        layers: [{ color: Qt.rgba(0, 0, 0, AppColors.isDark ? 0.28 : 0.06), blur: 8, dx: 0, dy: 2 }]
    }
    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: AppColors.card
        border.width: 0.8
        border.color: AppColors.border
    }
    Item {
        id: content
        anchors.fill: parent
        anchors.leftMargin: 12 * capsule.s
        anchors.rightMargin: 12 * capsule.s
        opacity: capsule.hidden ? 0 : 1
        Behavior on opacity { NumberAnimation { duration: 120 } }

        Row {
            id: line
            anchors.centerIn: parent
            scale: Math.min(1, content.width / Math.max(1, implicitWidth))
            LayoutMirroring.enabled: true
            spacing: 0
            SurahNameGlyph {
                visible: capsule.surahName !== ""
                anchors.verticalCenter: parent.verticalCenter
                name: capsule.surahName
                size: 14 * capsule.s
                color: AppColors.textPrimary
                fallbackFont: ReaderChromeLayout.font(14 * capsule.s, 700)
            }
            Item { visible: capsule.surahName !== ""; width: 10 * capsule.s; height: 1 }
            Rectangle {
                visible: capsule.surahName !== ""
                anchors.verticalCenter: parent.verticalCenter
                width: 1
                height: 14 * capsule.s
                color: AppColors.border
            }
            Item { visible: capsule.surahName !== ""; width: 10 * capsule.s; height: 1 }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "الصفحة "
                textFormat: Text.PlainText
                font: ReaderChromeLayout.font(14 * capsule.s, 600)
                color: AppColors.textSecondary
            }
            Text {
                objectName: "capsulePage"
                anchors.verticalCenter: parent.verticalCenter
                text: Numerals.format(capsule.page)
                textFormat: Text.PlainText
                font: ReaderChromeLayout.font(15 * capsule.s, 900)
                color: AppColors.primary
            }
        }
    }
}
