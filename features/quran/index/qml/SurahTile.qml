import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Numerals
import Qirfa.PrintLabels

// A surah of the index: its star number, printed name over Makki or Madani, and its ayah
// count. One button for the screen reader.
Rectangle {
    id: tile
    property int number: 0
    property string name: ""
    property int ayahCount: 0
    property bool makki: true
    property bool marked: false
    signal tapped()

    readonly property string revelation: makki ? "مكية" : "مدنية"
    implicitHeight: Math.max(44, content.implicitHeight) + 26
    radius: 22
    color: marked ? AppColors.chrome.accentWash(0.14) : AppColors.card
    border.width: 1
    border.color: marked ? Qt.rgba(AppColors.accent.r, AppColors.accent.g, AppColors.accent.b, 0.35)
                         : Qt.rgba(AppColors.border.r, AppColors.border.g, AppColors.border.b, 0.5)

    Accessible.role: Accessible.Button
    Accessible.name: "سورة " + name + "، " + revelation + "، " + Numerals.format(ayahCount) + " آية"
    Accessible.selected: marked
    activeFocusOnTab: true

    Row {
        id: content
        anchors.fill: parent
        anchors.topMargin: 12
        anchors.bottomMargin: 12
        anchors.rightMargin: 14
        anchors.leftMargin: 18
        layoutDirection: Qt.RightToLeft
        spacing: 0
        FahrasNumberStar {
            anchors.verticalCenter: parent.verticalCenter
            number: tile.number
            marked: tile.marked
            side: 44
        }
        Item { width: 14; height: 1 }
        Column {
            id: names
            anchors.verticalCenter: parent.verticalCenter
            width: content.width - 44 - 14 - 10 - counts.width
            SurahNameGlyph {
                width: parent.width
                height: implicitHeight
                number: tile.number
                name: tile.name
                size: 23
                color: AppColors.textPrimary
                lineHeightFactor: 1.6
                fallbackFont: AppTextStyles.fahrasTabLabel(AppColors.textPrimary, 800, 20).font
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignRight
                text: tile.revelation
                textFormat: Text.PlainText
                font: AppTextStyles.fahrasTabLabel(color, 700, 12.5).font
                lineHeight: 1.1
                color: AppColors.textSecondary
                maximumLineCount: 1
                elide: Text.ElideLeft
            }
        }
        Item { width: 10; height: 1 }
        Column {
            id: counts
            anchors.verticalCenter: parent.verticalCenter
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: Numerals.format(tile.ayahCount)
                textFormat: Text.PlainText
                font: AppTextStyles.fahrasTabLabel(color, 800, 17).font
                color: tile.marked ? AppColors.accent : AppColors.textPrimary
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "آية"
                textFormat: Text.PlainText
                font: AppTextStyles.fahrasTabLabel(color, 600, 11).font
                color: AppColors.textSecondary
            }
        }
    }
    TapHandler { onTapped: tile.tapped() }
}
