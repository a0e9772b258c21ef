import QtQuick
import Qirfa.Theme
import Qirfa.Kit

// "مواقيت اليوم": today's six times in two rows of three (fajr, shurouq, dhuhr; asr, maghrib,
// isha in the reading direction), the next prayer's cell highlighted, then the countdown strip.
// Follows the controller's times and next prayer whenever they change.
Item {
    id: display

    property var model: null
    property bool dividerAbove: false

    width: parent ? parent.width : 0
    height: body.height + 28

    Column {
        id: body
        x: 16
        y: 12
        width: display.width - 32

        Text {
            x: display.LayoutMirroring.enabled ? -2 : 2
            width: parent.width - 2
            text: "مواقيت اليوم"
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            color: AppColors.textSecondary
            font.family: AppTheme.current.font.family
            font.pixelSize: 13
            font.weight: 700
        }
        Item { width: 1; height: 10 }

        Column {
            width: parent.width
            spacing: 8
            Repeater {
                model: 2
                Row {
                    id: cellRow
                    required property int index
                    readonly property real cellWidth: (body.width - 16) / 3
                    spacing: 8
                    Repeater {
                        model: display.model ? display.model.cells.slice(cellRow.index * 3, cellRow.index * 3 + 3) : []
                        PrayerCell {
                            required property var modelData
                            width: cellRow.cellWidth
                            // Cells of one row share one layout, so one height.
                            height: implicitHeight
                            cell: modelData
                        }
                    }
                }
            }
        }

        Item { width: 1; height: 10; visible: strip.visible }
        CountdownStrip {
            id: strip
            width: parent.width
            visible: display.model !== null && display.model.hasNextPrayer
            text: display.model ? display.model.countdownLine : ""
        }
    }
}
