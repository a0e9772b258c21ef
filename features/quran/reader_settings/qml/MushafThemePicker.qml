import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Quran.ReaderSettings

// The page-colour picker: the title, the line on which face of the colours is shown, light /
// dark / automatic, and one chip per theme family (66 wide and 10 apart) with three beads.
// After each build the selected chip is revealed once (ReaderSettingsRules.revealChip).
Column {
    id: picker

    property real horizontalPadding: 16
    // The first row of its section: it never draws a hairline.
    property bool dividerAbove: false

    width: parent ? parent.width : 0
    topPadding: 14
    bottomPadding: 14
    spacing: 8

    MushafThemePickerState {
        id: screenState
        onChanged: Qt.callLater(picker.revealSelected)
    }
    // The chip last revealed; below -1000 for none.
    property int lastRevealed: -10000
    readonly property alias strip: strip
    readonly property alias state: screenState
    function revealSelected() {
        if (!picker.visible)
            return
        const reveal = ReaderSettingsRules.revealChip(screenState.selectedIndex, lastRevealed, strip.count > 0,
                                                      strip.maxOffset, strip.offset())
        if (reveal.remember !== undefined)
            lastRevealed = reveal.remember
        if (reveal.jumpTo !== undefined)
            strip.setOffset(reveal.jumpTo)
    }
    Component.onCompleted: Qt.callLater(revealSelected)

    Text {
        x: picker.horizontalPadding
        width: picker.width - 2 * picker.horizontalPadding
        text: "ألوان الصفحة"
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignLeft
        color: AppColors.textPrimary
        font.family: AppTheme.current.font.family
        font.pixelSize: 14
        font.weight: 700
    }
    Text {
        x: picker.horizontalPadding
        width: picker.width - 2 * picker.horizontalPadding
        text: screenState.faceLine
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignLeft
        color: AppColors.textSecondary
        font.family: AppTheme.current.font.family
        font.pixelSize: 12
    }
    QirfaAdaptiveSegmentedControl {
        objectName: "theme-mode"
        x: picker.horizontalPadding
        width: picker.width - 2 * picker.horizontalPadding
        controlHeight: 34
        labels: ["فاتح", "داكن", "تلقائي"]
        selectedIndex: screenState.modeIndex
        tintColor: AppColors.accent
        selectedLabelColor: "white"
        onActivated: index => screenState.chooseMode(index)
    }
    ListView {
        id: strip
        x: picker.horizontalPadding
        width: picker.width - 2 * picker.horizontalPadding
        height: 2 * 14.7 + 46
        orientation: ListView.Horizontal
        // Mirrored with the layout: the first chip at the start edge.
        layoutDirection: Qt.LeftToRight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: screenState.entries
        // Offsets measured from the strip's start edge, whichever way it runs.
        readonly property real maxOffset: Math.max(0, contentWidth - width)
        function offset() {
            return effectiveLayoutDirection === Qt.RightToLeft ? originX + contentWidth - width - contentX : contentX - originX
        }
        function setOffset(value) {
            contentX = effectiveLayoutDirection === Qt.RightToLeft ? originX + contentWidth - width - value : originX + value
        }
        onMaxOffsetChanged: Qt.callLater(picker.revealSelected)
        delegate: Item {
            id: chip
            objectName: "theme-chip-" + index
            required property var modelData
            required property int index
            readonly property bool selected: index === screenState.selectedIndex
            width: 76
            height: strip.height
            Accessible.role: Accessible.Button
            Accessible.name: modelData.label
            Accessible.checked: selected

            Rectangle {
                id: swatch
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.horizontalCenterOffset: picker.LayoutMirroring.enabled ? 5 : -5
                width: 46
                height: 38
                radius: 9
                color: chip.modelData.paper
                border.width: chip.selected ? 2.4 : 1
                border.color: chip.selected ? chip.modelData.accent : KitRules.opacity(AppColors.textSecondary, 0.35)
                Row {
                    anchors.centerIn: parent
                    spacing: 3
                    Repeater {
                        model: [chip.modelData.ink, chip.modelData.accent, chip.modelData.ornament]
                        Rectangle { required property color modelData; width: 9; height: 9; radius: 4.5; color: modelData }
                    }
                }
            }
            Text {
                anchors.top: swatch.bottom
                anchors.topMargin: 4
                anchors.horizontalCenter: swatch.horizontalCenter
                width: 66
                text: chip.modelData.label
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
                color: AppColors.textSecondary
                font.family: AppTheme.current.font.family
                font.pixelSize: 11
                font.weight: chip.selected ? 700 : 400
            }
            MouseArea {
                anchors.fill: parent
                onClicked: { ReaderSettingsRules.selectionClick(); screenState.chooseFamily(chip.modelData.id) }
            }
        }
    }
}
