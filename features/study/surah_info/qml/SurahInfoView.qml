import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.PrintLabels
import Qirfa.Study

// A surah's information, scrolling: the facts panel (the printed name over the cells of
// revelation, ayahs, place in the mushaf and order of revelation), the jump chips when there
// are two sections or more, the sections block by block, and the source line. Running text
// at 17 × s (14.5 × s in the tray's card), labels and chips at the damped factor of s. A list
// of one row per section header and per block, so a long record builds only what shows.
ListView {
    id: view
    // {surah, name, ayahCount, info}; info in the keys of the study record.
    property var facts: ({})
    property color textColor: AppColors.textPrimary
    property color mutedColor: AppColors.textSecondary
    property real textScale: 1
    // Asks to open an ayah of the edition (a range chip's first ayah).
    signal openAyah(int surah, int ayah)
    property bool fullScreen: false
    readonly property SurahInfoViewModel viewModel: vm
    readonly property var factCells: vm.cells
    readonly property var sections: vm.sections
    readonly property real bodySize: (fullScreen ? 17 : 14.5) * textScale
    readonly property real small: vm.damped(textScale)
    readonly property real sidePadding: fullScreen ? 18 : 14
    readonly property real laneWidth: width - 2 * sidePadding
    readonly property color quotationColor: AppColors.chrome.tint(Qt.rgba(0x8B / 255, 0x45 / 255, 0x13 / 255, 1))

    objectName: "surahInfoView"
    boundsBehavior: Flickable.DragOverBounds
    clip: true
    reuseItems: false
    cacheBuffer: 0
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true
    model: vm.rows
    // A list keeps its first row in place when the header above it grows (the printed name
    // comes in after the first frame): until the reader scrolls, the header stays in sight.
    property bool scrolledByUser: false
    onMovementStarted: scrolledByUser = true
    function keepHeaderInSight() {
        if (!view.scrolledByUser && !jumpAnimation.running)
            view.positionViewAtBeginning()
    }

    SurahInfoViewModel {
        id: vm
        facts: view.facts
    }

    // Scrolls section `index` to the top (320 ms, ease-out cubic) with a selection tick.
    function jump(index) {
        const row = vm.sectionRows[index]
        if (row === undefined)
            return false
        view.scrolledByUser = true
        jumpAnimation.stop()
        const from = view.contentY
        view.positionViewAtIndex(row, ListView.Beginning)
        const to = view.contentY
        view.contentY = from
        jumpAnimation.to = vm.jumpTarget(to - view.originY, view.contentHeight - view.height) + view.originY
        jumpAnimation.start()
        return true
    }
    function openRange(ayah) {
        view.openAyah(vm.surah, ayah)
    }
    NumberAnimation {
        id: jumpAnimation
        target: view
        property: "contentY"
        duration: 320
        easing.type: Easing.OutCubic
    }

    header: Column {
        id: column
        x: view.sidePadding
        width: view.laneWidth
        topPadding: 12
        onHeightChanged: Qt.callLater(view.keepHeaderInSight)

        Rectangle {
            id: hero
            objectName: "surahInfoFacts"
            width: parent.width
            height: heroColumn.implicitHeight + 24
            radius: 16
            color: Qt.rgba(AppColors.accent.r, AppColors.accent.g, AppColors.accent.b, 0.08)
            border.width: 1
            border.color: Qt.rgba(AppColors.accent.r, AppColors.accent.g, AppColors.accent.b, 0.18)
            Column {
                id: heroColumn
                y: 12
                width: parent.width
                spacing: 10
                SurahNameGlyph {
                    objectName: "surahInfoName"
                    anchors.horizontalCenter: parent.horizontalCenter
                    number: vm.surah
                    name: vm.surah > 0 ? "" : vm.name
                    size: view.fullScreen ? 30 : 25
                    color: view.textColor
                    alignment: Qt.AlignHCenter
                    fallbackFont: AppTheme.current.font
                }
                Row {
                    id: cells
                    width: parent.width
                    readonly property real cellWidth: (width - Math.max(0, vm.cells.length - 1)) / Math.max(1, vm.cells.length)
                    Repeater {
                        model: vm.cells
                        Row {
                            required property var modelData
                            required property int index
                            Rectangle {
                                visible: index > 0
                                width: 1
                                height: cellColumn.implicitHeight
                                color: Qt.rgba(AppColors.accent.r, AppColors.accent.g, AppColors.accent.b, 0.25)
                            }
                            Column {
                                id: cellColumn
                                objectName: "surahInfoCell"
                                width: cells.cellWidth
                                Text {
                                    objectName: "surahInfoCellValue"
                                    width: parent.width
                                    text: modelData.value
                                    textFormat: Text.PlainText
                                    horizontalAlignment: Text.AlignHCenter
                                    elide: Text.ElideRight
                                    color: AppColors.accent
                                    font.family: AppTheme.current.font.family
                                    font.pixelSize: Math.round((view.fullScreen ? 17 : 15) * view.small)
                                    font.weight: Font.Black
                                }
                                Text {
                                    width: parent.width
                                    text: modelData.label
                                    textFormat: Text.PlainText
                                    horizontalAlignment: Text.AlignHCenter
                                    elide: Text.ElideRight
                                    color: view.mutedColor
                                    font.family: AppTheme.current.font.family
                                    font.pixelSize: Math.round(10.5 * view.small)
                                }
                            }
                        }
                    }
                }
            }
        }

        Item { visible: vm.hasChips; width: 1; height: 12 }
        // A list, not a row in a flickable: its right-to-left layout starts at the start edge
        // and scrolls toward the end.
        ListView {
            id: chipRow
            objectName: "surahInfoChips"
            visible: vm.hasChips
            width: parent.width
            height: visible ? 30 * view.small : 0
            orientation: ListView.Horizontal
            spacing: 6
            boundsBehavior: Flickable.StopAtBounds
            interactive: contentWidth > width
            clip: interactive
            model: vm.hasChips ? vm.sections : []
            delegate: Rectangle {
                required property var modelData
                required property int index
                objectName: "surahInfoChip"
                height: chipRow.height
                width: chipContent.implicitWidth + 24
                radius: height / 2
                color: AppColors.surface
                border.width: 1
                border.color: Qt.rgba(AppColors.accent.r, AppColors.accent.g, AppColors.accent.b, 0.28)
                Accessible.role: Accessible.Button
                Accessible.name: modelData.label
                Accessible.onPressAction: view.jump(index)
                Row {
                    id: chipContent
                    anchors.centerIn: parent
                    spacing: 6
                    FaIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        glyph: modelData.glyph
                        regular: modelData.regular
                        size: 10.5 * view.small
                        color: AppColors.accent
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: modelData.label
                        textFormat: Text.PlainText
                        color: Qt.rgba(view.textColor.r, view.textColor.g, view.textColor.b, 0.85)
                        font.family: AppTheme.current.font.family
                        font.pixelSize: Math.round(11.5 * view.small)
                        font.weight: Font.Bold
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: view.jump(index)
                }
            }
        }

    }

    // One component per kind of row, so a row builds only its own.
    delegate: Loader {
        id: row
        required property var modelData
        x: view.sidePadding
        width: view.laneWidth
        sourceComponent: modelData.type === "section" ? sectionHeader
                       : modelData.kind === "point" ? pointRow
                       : modelData.kind === "item" ? itemRow
                       : modelData.kind === "reference" ? referenceRow : paragraphRow
        onLoaded: {
            item.infoView = view
            item.row = Qt.binding(() => row.modelData)
        }
    }
    Component { id: sectionHeader; SurahInfoSectionHeader {} }
    Component { id: paragraphRow; SurahInfoParagraph {} }
    Component { id: pointRow; SurahInfoPoint {} }
    Component { id: itemRow; SurahInfoItem {} }
    Component { id: referenceRow; SurahInfoReference {} }

    // A row's runs as rich text at a size and weight, the text colour at `alpha`; a ranged
    // item's with its chip after the text.
    function rich(row, size, weight, alpha) {
        const colour = Qt.rgba(view.textColor.r, view.textColor.g, view.textColor.b, alpha)
        if (row.ranged)
            return vm.richTextWithChip(row.runs || [], size, weight, colour, view.mutedColor, view.quotationColor,
                                       row.rangeText, row.rangeAyah, 10.5 * view.small, AppColors.accent)
        return vm.richText(row.runs || [], size, weight, colour, view.mutedColor, view.quotationColor)
    }

    footer: Column {
        x: view.sidePadding
        width: view.laneWidth
        bottomPadding: 24

        Item { width: 1; height: 18 }
        Text {
            objectName: "surahInfoSource"
            width: parent.width
            text: vm.sourceLine
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            color: Qt.rgba(view.mutedColor.r, view.mutedColor.g, view.mutedColor.b, 0.6)
            font.family: AppTheme.current.font.family
            font.pixelSize: 10 // 9.5, whole: pixel sizes are integers
        }
    }
}
