import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.PrintLabels
import Qirfa.Quran.Chrome
import Qirfa.Quran.Chrome.Marks

// The picked range at the foot of the reader: the surah's printed name, the range's size and
// bounds, and copy, share and clear. While sharing, copy and share are disabled and share
// spins; clear still clears. The reader builds it only in the picked stage.
Item {
    id: bar
    // { surah, fromAyah, toAyah }
    property var range: null
    property string surahName: ""
    property var shareAction: null
    property var copyAction: null
    property var clearAction: null
    property bool sharing: false
    property real bottomInset: 0
    readonly property string label: range ? AyahRangeBarText.label(range.fromAyah, range.toAyah) : ""
    readonly property alias copyButton: copyButton
    readonly property alias shareButton: shareButton
    readonly property alias clearButton: clearButton

    implicitHeight: card.height + 12 + bottomInset
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    SoftShadow {
        anchors.fill: card
        anchors.margins: -20
        shapeMargin: 20
        radius: 18
        outsideOnly: true
        layers: [{ color: Qt.rgba(0, 0, 0, 0.28), blur: 12, dx: 0, dy: 4 }]
    }
    Rectangle {
        id: card
        x: 12
        width: bar.width - 24
        height: Math.max(texts.height, 40) + 20
        radius: 18
        color: AppColors.surface

        Row {
            id: buttons
            // Inner padding 14 left, 8 right; each button has 6 on its right.
            x: 14 - 6
            anchors.verticalCenter: parent.verticalCenter
            layoutDirection: Qt.RightToLeft
            spacing: 6
            AyahRangeRoundButton {
                id: copyButton
                objectName: "copyRange"
                glyph: 0xF0C5
                regular: true
                label: "نسخ المقطع"
                enabled: !bar.sharing
                action: bar.copyAction
            }
            AyahRangeRoundButton {
                id: shareButton
                objectName: "shareRange"
                glyph: 0xF1E0
                label: "مشاركة المقطع"
                primary: true
                busy: bar.sharing
                enabled: !bar.sharing
                action: bar.shareAction
            }
            AyahRangeRoundButton {
                id: clearButton
                objectName: "clearRange"
                glyph: 0xF00D
                label: "إلغاء التحديد"
                action: bar.clearAction
            }
        }
        Column {
            id: texts
            anchors.right: parent.right
            anchors.rightMargin: 8 + 6
            anchors.left: buttons.right
            anchors.leftMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            SurahNameGlyph {
                objectName: "surahName"
                anchors.right: parent.right
                number: bar.range ? bar.range.surah : 0
                name: bar.surahName
                size: 14
                lineHeightFactor: 1.5
                color: AppColors.textPrimary
                fallbackFont: ReaderChromeLayout.font(14, 700)
            }
            Text {
                objectName: "rangeLabel"
                width: parent.width
                horizontalAlignment: Text.AlignRight
                text: bar.label
                textFormat: Text.PlainText
                font: ReaderChromeLayout.font(12, 500)
                lineHeight: 1.4
                color: AppColors.textSecondary
            }
        }
    }
}
