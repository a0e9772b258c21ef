import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Quran.Shared
import Qirfa.Quran.TrayTools

// The pin sheet, "أدواتك الأربع": the pinned tools (stored, else the default four), each with
// a drag handle and a remove button (off for the last one), then the other pinnable tools
// with an add button (off while four are pinned). Every build reads TrayTools afresh.
ListView {
    id: sheet

    readonly property var model_: { TrayTools.revision; return TrayTools.pinSheet() }
    readonly property real rowHeight: 56
    readonly property var entries: {
        const out = []
        const shown = model_.shown
        for (let i = 0; i < shown.length; ++i)
            out.push({ kind: "pinned", tool: shown[i], index: i })
        out.push({ kind: "section" })
        const others = model_.others
        for (let j = 0; j < others.length; ++j)
            out.push({ kind: "other", tool: others[j], index: j })
        return out
    }

    objectName: "tray-pin-sheet"
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true
    clip: true
    boundsBehavior: Flickable.DragOverBounds
    model: entries
    header: TrayToolSheetHeader {
        width: sheet.width
        title: "أدواتك الأربع"
        resetLabel: "كما كانت"
        resetShown: sheet.model_.custom
        line: "تظهر في درج الآية أولًا، وبقية الأدوات في «كل أدوات دراسة الآية». اسحب المقبض لترتيبها."
        onReset: TrayTools.restorePinned()
    }
    footer: Item { width: sheet.width; height: 24 }

    delegate: Item {
        id: entry
        required property var modelData
        readonly property bool pinned: modelData.kind === "pinned"
        readonly property bool section: modelData.kind === "section"
        readonly property string displayName: section ? "" : TrayTools.displayName(modelData.tool)
        objectName: section ? "pin-section" : "pin-" + TrayTools.name(modelData.tool)
        width: sheet.width
        height: section ? sectionText.implicitHeight + 20 : sheet.rowHeight
        z: handle.active ? 2 : 0

        Text {
            id: sectionText
            visible: entry.section
            x: 20
            y: 12
            width: parent.width - 40
            text: sheet.model_.full ? "أدوات أخرى: أزل واحدة من أدواتك لتضيف غيرها" : "أدوات أخرى"
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignLeft
            color: AppColors.textSecondary
            font.family: AppTheme.current.font.family
            font.pixelSize: Math.round(12.5)
            font.weight: 700
        }

        Rectangle {
            id: rowBox
            visible: !entry.section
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
                visible: entry.pinned
                enabled: entry.pinned
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                label: "اسحب لترتيب " + entry.displayName
                onDropped: travel => {
                    const count = sheet.model_.shown.length
                    const to = Math.max(0, Math.min(count - 1, entry.modelData.index + Math.round(travel / sheet.rowHeight)))
                    if (to !== entry.modelData.index)
                        TrayTools.movePinned(entry.modelData.index, to)
                }
            }
            TrayGlyphIcon {
                id: glyphIcon
                anchors.left: parent.left
                anchors.leftMargin: 48
                anchors.verticalCenter: parent.verticalCenter
                width: 20
                height: 20
                size: 20
                glyph: entry.section ? 0 : TrayTools.glyph(entry.modelData.tool)
                color: AppColors.textSecondary
            }
            Text {
                anchors.left: glyphIcon.right
                anchors.leftMargin: 12
                anchors.right: action.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: entry.displayName
                textFormat: Text.PlainText
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                color: AppColors.textPrimary
                font.family: AppTheme.current.font.family
                font.pixelSize: 15
                font.weight: 700
            }
            TrayCircleButton {
                id: action
                objectName: entry.pinned ? "pin-remove" : "pin-add"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                icon: entry.pinned ? 0xF056 : 0xF055
                enabled: entry.pinned ? sheet.model_.shown.length > 1 : !sheet.model_.full
                label: entry.pinned ? "إزالة " + entry.displayName + " من أدواتك"
                                    : "إضافة " + entry.displayName + " إلى أدواتك"
                onTapped: entry.pinned ? TrayTools.unpin(entry.modelData.tool) : TrayTools.pin(entry.modelData.tool)
            }
        }
    }
}
