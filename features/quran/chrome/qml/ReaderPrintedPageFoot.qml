import QtQuick
import Qirfa.Theme
import Qirfa.Guide
import Qirfa.PrintLabels
import Qirfa.Quran.Chrome

// The foot under a printed page, drawn from the print's labels at the page art's scale: the
// catchword at the left corner, the page number in the print's digits in the middle (a button;
// Western-digit text while a digit label is missing) and the hizb label at the right corner
// (a button), all on one baseline at 0.72 of the foot's height. It does not clip.
Item {
    id: foot
    property int page: 1
    property bool pageIsDark: false
    property real footWidth: width
    property real tabletScale: 1
    property var pageTapAction: null
    property var hizbTapAction: null
    property bool showPageNumber: true

    readonly property var palette: MushafPaletteScope.palette
    readonly property var ink: ReaderChromeLayout.inkOf(palette, pageIsDark)
    readonly property alias model: footModel
    readonly property alias catchword: catchwordView
    readonly property alias pagePlate: plate
    readonly property alias digitRow: digitRow
    readonly property alias typedNumber: typedNumber
    readonly property alias hizbMarker: hizbMarker

    ReaderPrintedPageFootModel {
        id: footModel
        page: foot.page
        footWidth: foot.footWidth
        tabletScale: foot.tabletScale
    }

    implicitHeight: footModel.footHeight
    height: implicitHeight
    clip: false
    // The print's row runs left to right whatever the text around it.
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    function tap(action) {
        if (typeof action !== "function") return
        ReaderChromeLayout.selectionClick()
        action()
    }

    PrintLabelView {
        id: catchwordView
        visible: footModel.hasCatchword
        label: footModel.catchword
        labelScale: footModel.labelScale
        color: foot.ink.text
        width: implicitWidth
        height: implicitHeight
        x: 0
        y: footModel.baseline - baselineOffset
        Accessible.ignored: true
    }

    Item {
        id: plate
        visible: foot.showPageNumber
        GuideTarget.key: visible ? "reader.pagePlate" : ""
        x: 10
        width: Math.max(0, foot.width - 20)
        height: foot.height
        Accessible.role: Accessible.Button
        Accessible.name: footModel.pageButtonName
        Accessible.onPressAction: foot.tap(foot.pageTapAction)

        Row {
            id: digitRow
            visible: footModel.digitsPrinted
            layoutDirection: Qt.LeftToRight
            anchors.horizontalCenter: parent.horizontalCenter
            height: parent.height
            // One item a digit, kept from page to page while the count stays: a turn changes
            // their labels rather than making them anew.
            Repeater {
                model: footModel.digitCount
                delegate: PrintLabelView {
                    required property int index
                    label: footModel.digitLabels[index] ?? footModel.noLabel
                    labelScale: footModel.labelScale
                    color: foot.ink.text
                    width: implicitWidth
                    height: implicitHeight
                    y: footModel.baseline - baselineOffset
                    Accessible.ignored: true
                }
            }
        }
        Text {
            id: typedNumber
            visible: !footModel.digitsPrinted
            anchors.horizontalCenter: parent.horizontalCenter
            y: footModel.baseline - baselineOffset
            text: footModel.pageText
            textFormat: Text.PlainText
            font: ReaderChromeLayout.font(14, 900)
            lineHeight: 1.0
            color: foot.ink.text
            Accessible.ignored: true
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: foot.tap(foot.pageTapAction)
        }
    }

    PrintLabelView {
        id: hizbMarker
        visible: footModel.hasHizb
        label: footModel.hizbLabel
        labelScale: footModel.labelScale
        color: foot.ink.text
        width: implicitWidth
        height: implicitHeight
        x: foot.width - width
        y: footModel.baseline - baselineOffset
        Accessible.role: Accessible.Button
        Accessible.name: footModel.hizbButtonName
        Accessible.onPressAction: foot.tap(foot.hizbTapAction)
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: foot.tap(foot.hizbTapAction)
        }
    }
}
