import QtQuick
import Qirfa.Theme
import Qirfa.Quran.Shared
import Qirfa.Quran.Tray

// The eight card's inline row when the rail sits inside the first card: the play disc, then
// the four doors (tafsir, mark, share, more), each an equal share of the row.
Row {
    id: doors
    objectName: "trayInlineDoors"
    required property TrayCardKit kit
    readonly property TrayRailState railState: kit.rail
    readonly property int count: 1 + (railState ? railState.doors.length : 0)
    height: 50
    layoutDirection: Qt.RightToLeft
    LayoutMirroring.enabled: false

    Item {
        id: discSlot
        width: doors.width / doors.count
        height: doors.height
        readonly property var disc: doors.railState ? doors.railState.inlineDisc : ({})
        TrayGoldDisc {
            objectName: "trayInlinePlay"
            anchors.centerIn: parent
            size: 42
            onTap: () => doors.railState.tapDisc()
            Accessible.role: Accessible.Button
            Accessible.name: discSlot.disc.label || ""
            Accessible.onPressAction: doors.railState.tapDisc()
            TrayGlyphIcon {
                anchors.centerIn: parent
                glyph: discSlot.disc.glyph === undefined ? TrayGlyphs.Play : discSlot.disc.glyph
                color: AppColors.onAccentFill
                size: 18
                width: 18
                height: 18
            }
        }
    }
    Repeater {
        model: doors.railState ? doors.railState.doors : []
        TrayDoorButton {
            id: door
            required property var modelData
            required property int index
            objectName: modelData.key !== "" ? modelData.key : "tray-inline-tafsir"
            width: doors.width / doors.count
            height: doors.height
            glyph: modelData.glyph
            label: modelData.label
            semantics: modelData.semantics
            lit: modelData.lit
            expandable: modelData.menu !== ""
            open: modelData.menu !== "" && doors.railState.shownMenu === modelData.menu
            onTap: () => {
                const band = doors.mapToItem(null, 0, 0)
                doors.railState.openerBand = Qt.rect(band.x, band.y, doors.width, doors.height)
                const p = door.mapToItem(null, 0, 0)
                doors.railState.tapDoor(door.index, Qt.rect(p.x, p.y, door.width, door.height))
            }
        }
    }
}
