import QtQuick
import Qirfa.Theme
import Qirfa.PrintLabels
import Qirfa.Quran.Printed
import Qirfa.Quran.Index

// A naqza, juz, hizb or thumun row: its star number, its title (the thumun's opening words as
// printed, or typed) and a line of printed names with the page. The state decides the texts;
// the tile asks for its row's facts once built.
Rectangle {
    id: tile
    required property SurahListScreenState screenState
    required property int rowIndex
    required property var row
    property bool marked: false
    signal tapped()

    readonly property var facts: screenState.rowFacts(rowIndex, screenState.factsRevision)
    readonly property bool hasThumn: row.thumnId > 0
    readonly property string title: hasThumn && facts.title !== undefined ? facts.title : row.title
    // Titles of thumuns are vocalised; a juz without one is plain unless it carries marks.
    readonly property bool vocalised: facts.vocalised === true
    readonly property color muted: AppColors.isDark ? AppColors.textSecondary
        : Qt.rgba(AppColors.textPrimary.r, AppColors.textPrimary.g, AppColors.textPrimary.b, 0.62)
    readonly property font subtitleFont: AppTextStyles.fahrasTabLabel(muted, 600, 11.3).font

    implicitHeight: Math.max(42, column.implicitHeight) + 32
    radius: 26
    color: marked ? AppColors.chrome.accentWash(0.18) : AppColors.card
    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.selected: marked

    Component.onCompleted: screenState.rowBuilt(rowIndex)

    Row {
        anchors.fill: parent
        anchors.margins: 16
        layoutDirection: Qt.RightToLeft
        FahrasNumberStar {
            anchors.verticalCenter: parent.verticalCenter
            number: tile.row.number
            marked: tile.marked
            side: 42
        }
        Item { width: 16; height: 1 }
        Column {
            id: column
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 42 - 16
            spacing: 12
            Item {
                id: titleBox
                width: parent.width
                height: printedLoader.active ? printedLoader.height : typedLoader.height
                Loader {
                    id: typedLoader
                    width: parent.width
                    active: !printedLoader.active
                    sourceComponent: typedTitle
                    // Waiting for the opening verse: the typed title keeps the room, unseen.
                    opacity: tile.facts.printed === "pending" ? 0 : 1
                }
                Loader {
                    id: printedLoader
                    width: parent.width
                    active: tile.facts.printed === "printed"
                    sourceComponent: PrintedAyah {
                        width: titleBox.width
                        surah: tile.facts.surah
                        ayah: tile.facts.ayah
                        fromWord: tile.facts.fromWord
                        toWord: tile.facts.toWord
                        color: AppColors.textPrimary
                        size: 29.75
                        maxRows: 2
                        alignment: 0
                        roundel: false
                        dark: false
                        fallbackText: tile.title
                        fallback: typedTitle
                        placeholder: hiddenTitle
                        semanticsLabel: tile.title
                    }
                }
            }
            PrintedNamesLine {
                width: parent.width
                height: implicitHeight
                spans: tile.row.spans || tile.row.kind === "thumn"
                       ? tile.screenState.subtitleSpans(tile.rowIndex, tile.screenState.factsRevision)
                       : [{ text: tile.screenState.subtitleText(tile.rowIndex, tile.screenState.factsRevision) }]
                font: tile.subtitleFont
                color: tile.muted
                semanticsLabel: tile.screenState.subtitleText(tile.rowIndex, tile.screenState.factsRevision)
            }
        }
    }
    TapHandler { onTapped: tile.tapped() }

    Component {
        id: typedTitle
        Text {
            width: titleBox.width
            text: tile.title
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignRight
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideLeft
            font: tile.vocalised ? AppTextStyles.quranText(17, 700, 1.24).font
                                 : AppTextStyles.fahrasTabLabel(color, 800, 17).font
            lineHeight: tile.vocalised ? 1.24 : 1.12
            color: AppColors.textPrimary
        }
    }
    Component {
        id: hiddenTitle
        Loader { sourceComponent: typedTitle; opacity: 0 }
    }
}
