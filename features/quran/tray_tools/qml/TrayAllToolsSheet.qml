import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Quran.TrayTools

// The all-tools sheet, "أدوات الدرج": all 23 tools in the tray's order, each with a drag
// handle, its title over its description and a switch that shows or hides it. The first
// drop stores an order of the user's own ("الترتيب الأصلي" puts the default back).
ListView {
    id: sheet

    readonly property var tools: { TrayTools.revision; return TrayTools.orderedTools() }
    readonly property bool custom: { TrayTools.revision; return TrayTools.customOrder() }
    readonly property real rowHeight: 64

    objectName: "tray-all-tools-sheet"
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true
    clip: true
    boundsBehavior: Flickable.DragOverBounds
    model: tools
    header: TrayToolSheetHeader {
        width: sheet.width
        title: "أدوات الدرج"
        resetLabel: "الترتيب الأصلي"
        resetShown: sheet.custom
        line: "اختر ما يظهر في درج الآية من أدوات الدراسة، واسحب المقبض لترتيبها."
        onReset: TrayTools.restoreOrder()
    }
    footer: Item { width: sheet.width; height: 24 }

    delegate: Item {
        id: entry
        required property var modelData
        required property int index
        objectName: "tool-" + TrayTools.name(modelData)
        width: sheet.width
        height: sheet.rowHeight
        z: handle.active ? 2 : 0

        Rectangle {
            id: rowBox
            x: 8
            y: handle.travel
            width: parent.width - 16
            height: sheet.rowHeight
            radius: 12
            color: handle.active ? AppColors.card : "transparent"
            border.width: handle.active ? 0.5 : 0
            border.color: AppColors.border

            TrayDragHandle {
                id: handle
                view: sheet
                row: rowBox
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                label: "اسحب لترتيب " + TrayTools.label(entry.modelData)
                onDropped: travel => {
                    const to = Math.max(0, Math.min(sheet.tools.length - 1, entry.index + Math.round(travel / sheet.rowHeight)))
                    if (to !== entry.index)
                        TrayTools.moveInOrder(entry.index, to)
                }
            }
            Column {
                anchors.left: handle.right
                anchors.leftMargin: 6
                anchors.right: toggle.left
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Text {
                    width: parent.width
                    text: TrayTools.label(entry.modelData)
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                    color: AppColors.textPrimary
                    font.family: AppTheme.current.font.family
                    font.pixelSize: 15
                    font.weight: 700
                }
                Text {
                    width: parent.width
                    text: TrayTools.description(entry.modelData)
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                    color: AppColors.textSecondary
                    font.family: AppTheme.current.font.family
                    font.pixelSize: Math.round(12.5)
                }
            }
            QirfaAdaptiveSwitch {
                id: toggle
                objectName: "tool-switch"
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                value: { TrayTools.revision; return TrayTools.isShown(entry.modelData) }
                onSwitched: shown => TrayTools.show(entry.modelData, shown)
            }
        }
    }
}
