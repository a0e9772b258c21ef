import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Numerals

// An ayah due for revision: an hourglass, the ayah and how long ago, a chevron. A tap opens
// the ayah in the mushaf.
TasmeeHistoryRow {
    id: row
    // One of TasmeeHistoryState.stale.
    property var ayah: ({})
    Accessible.name: (ayah.title || "") + "، " + (ayah.days || "")

    Row {
        width: parent.width
        spacing: 10
        FaIcon {
            id: glass
            anchors.verticalCenter: parent.verticalCenter
            glyph: 0xF254
            size: 16
            color: AppColors.textSecondary
        }
        Column {
            width: parent.width - glass.width - chevron.width - 20
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Text {
                width: parent.width
                text: Numerals.format(row.ayah.title || "")
                textFormat: Text.PlainText
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                color: AppColors.textPrimary
                font.family: AppTheme.current.font.family
                font.pixelSize: 14
                font.weight: Font.Bold
            }
            Text {
                width: parent.width
                text: Numerals.format(row.ayah.days || "")
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                color: AppColors.textSecondary
                font.family: AppTheme.current.font.family
                font.pixelSize: 12
            }
        }
        FaIcon {
            id: chevron
            anchors.verticalCenter: parent.verticalCenter
            glyph: 0xF053
            size: 12
            color: AppColors.textSecondary
        }
    }
}
