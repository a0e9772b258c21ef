import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.PrintLabels
import Qirfa.Quran.Shared
import Qirfa.Quran.Chrome

// The search pill: "ابحث في القرآن" over the position line (surah, page, juz, hizb, fitted
// to the pill by ReaderPositionLine). A tap asks for the search route with the request to
// come back to the reader (`searchRequested`).
PressScaleButton {
    id: pill
    property var controller: null
    property bool dark: AppColors.isDark
    signal searchRequested(string route, var arguments)

    readonly property alias positionLine: line
    implicitHeight: 50
    fillColor: ReaderSolidChromePalette.searchFill
    borderColor: dark ? "transparent" : ReaderSolidChromePalette.searchBorder
    semanticsLabel: "ابحث في القرآن"
    action: () => pill.searchRequested("/quran/search", { "returnToReader": true })

    ReaderPositionLine {
        id: line
        surahName: pill.controller ? pill.controller.surahName : ""
        page: pill.controller ? pill.controller.currentPage : 0
        juz: pill.controller ? pill.controller.currentJuz : 0
        hizb: pill.controller ? pill.controller.currentHizb : 0
        availableWidth: Math.max(0, column.width)
        color: ReaderSolidChromePalette.searchSubtle
        // Hidden with the bars, the line waits: a turn under hidden bars fits no text.
        live: pill.visible
    }

    Item {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        LayoutMirroring.enabled: false

        FaIcon {
            id: glass
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            glyph: Fa.magnifyingGlass
            size: 21
            color: ReaderSolidChromePalette.searchIcon
        }
        Column {
            id: column
            anchors.right: glass.left
            anchors.rightMargin: 9
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            spacing: 5
            Text {
                objectName: "title"
                width: parent.width
                text: "ابحث في القرآن"
                textFormat: Text.PlainText
                font: ReaderChromeLayout.font(13.5, 800)
                // Line heights are multiples of the font size (not of the font's own line
                // spacing, which the Arabic faces make tall): 13.5 × 1.3.
                lineHeightMode: Text.FixedHeight
                lineHeight: 13.5 * 1.3
                color: ReaderSolidChromePalette.topIcon
                horizontalAlignment: Text.AlignRight
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Item {
                width: parent.width
                height: namesLine.visible ? namesLine.implicitHeight : plainLine.implicitHeight
                PrintedNamesLine {
                    id: namesLine
                    objectName: "positionNames"
                    visible: line.hasNames
                    width: parent.width
                    spans: line.spans
                    font: line.font
                    color: ReaderSolidChromePalette.searchSubtle
                    maxLines: 1
                    semanticsLabel: line.text
                }
                Text {
                    id: plainLine
                    objectName: "positionText"
                    visible: !line.hasNames
                    anchors.right: parent.right
                    // Laid out only when it is the line shown (the names line stands in).
                    text: visible ? line.text : ""
                    textFormat: Text.PlainText
                    font: line.font
                    lineHeightMode: Text.FixedHeight
                    lineHeight: 11.5 * 1.35
                    color: ReaderSolidChromePalette.searchSubtle
                    wrapMode: Text.NoWrap
                    horizontalAlignment: Text.AlignRight
                }
            }
        }
    }
}
