import QtQuick
import Qirfa.Theme
import Qirfa.PrintLabels
import Qirfa.Numerals
import Qirfa.Quran.Chrome
import Qirfa.Quran.Ticker

// The open panel's heading, right to left: the surah in half of the room, the page label,
// the juz in the other half.
Item {
    id: heading
    property var previewPage: null
    property var pageChrome: null
    property int page: 1
    property string surahName: ""
    property real s: 1
    readonly property var shown: TickerLayout.heading(previewPage, page, surahName, pageChrome)

    implicitHeight: 16 * s
    // Placed as drawn: the surah at the right, where the line starts.
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    Row {
        id: label
        anchors.centerIn: parent
        layoutDirection: Qt.RightToLeft
        leftPadding: 10 * heading.s
        rightPadding: 10 * heading.s
        Text {
            anchors.baseline: number.baseline
            text: "الصفحة "
            textFormat: Text.PlainText
            font: ReaderChromeLayout.font(13 * heading.s, 800)
            color: AppColors.primary
        }
        Text {
            id: number
            objectName: "headingPage"
            text: Numerals.format(heading.shown.page)
            textFormat: Text.PlainText
            font: ReaderChromeLayout.font(14.5 * heading.s, 900)
            color: AppColors.primary
        }
    }
    Item {
        anchors { right: parent.right; top: parent.top; bottom: parent.bottom }
        width: (heading.width - label.width) / 2
        clip: true
        SurahNameGlyph {
            visible: heading.shown.surah !== ""
            anchors { right: parent.right; verticalCenter: parent.verticalCenter }
            scale: Math.min(1, parent.width / Math.max(1, implicitWidth))
            transformOrigin: Item.Right
            name: heading.shown.surah
            size: 12.5 * heading.s
            color: AppColors.textPrimary
            fallbackFont: ReaderChromeLayout.font(12.5 * heading.s, 700)
        }
    }
    Text {
        objectName: "headingJuz"
        anchors { left: parent.left; verticalCenter: parent.verticalCenter }
        width: (heading.width - label.width) / 2
        horizontalAlignment: Text.AlignLeft
        elide: Text.ElideRight
        text: heading.shown.juz
        textFormat: Text.PlainText
        font: ReaderChromeLayout.font(12.5 * heading.s, 700)
        color: AppColors.textSecondary
    }
}
