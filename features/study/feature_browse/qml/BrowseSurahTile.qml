import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Numerals

// A surah of the browse grid: its number on a badge of the feature's colour, its name, its
// ayah count and "مكية" or "مدنية", a chevron to the end; a tap chooses it.
Rectangle {
    id: tile
    property var surah: ({})
    property color tone: AppColors.accent
    signal chosen()

    objectName: "browseSurahTile"
    radius: 14
    color: tap.pressed ? Qt.alpha(tile.tone, 0.08) : AppColors.card
    border.width: 1
    border.color: AppColors.border
    Accessible.role: Accessible.Button
    Accessible.name: tile.surah.nameAr || ""

    Rectangle {
        id: number
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: 34
        height: 34
        radius: 10
        color: Qt.alpha(tile.tone, 0.14)
        Text {
            anchors.centerIn: parent
            text: Numerals.format(String(tile.surah.num || 0))
            color: tile.tone
            font.family: AppTheme.current.font.family
            font.pixelSize: 13
            font.weight: Font.Bold
        }
    }
    Column {
        anchors.left: number.right
        anchors.leftMargin: 12
        anchors.right: chevron.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            objectName: "browseSurahName"
            width: parent.width
            text: tile.surah.nameAr || ""
            elide: Text.ElideRight
            maximumLineCount: 1
            horizontalAlignment: Text.AlignLeft
            color: AppColors.textPrimary
            font.family: AppTheme.current.font.family
            font.pixelSize: 15
            font.weight: Font.Bold
        }
        Text {
            width: parent.width
            text: Numerals.format(String(tile.surah.ayahCount || 0)) + " آية · " + (tile.surah.makki ? "مكية" : "مدنية")
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
            color: AppColors.textSecondary
            font.family: AppTheme.current.font.family
            font.pixelSize: 12
        }
    }
    FaIcon {
        id: chevron
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        glyph: 0xF053
        size: 12
        color: AppColors.textMuted
    }
    TapHandler {
        id: tap
        onTapped: tile.chosen()
    }
}
