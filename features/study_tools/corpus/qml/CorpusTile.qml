import QtQuick
import Qirfa.Theme

// A tile of a corpus grid: its title on one line (a proper name's printed word, the Quran
// text style or the interface's) and its subtitle; the whole tile answers a tap.
Rectangle {
    id: tile
    property string title
    property string subtitle
    property bool quranFont: false
    // A proper name {id, name, oneWord}: its title is the name's printed word.
    property var name: null
    property var tapAction: null

    radius: 20
    color: AppColors.card
    Accessible.role: Accessible.Button
    Accessible.name: title + "، " + subtitle
    Accessible.onPressAction: if (tapAction) tapAction()

    Column {
        anchors.verticalCenter: parent.verticalCenter
        x: 12
        width: parent.width - 24
        spacing: 4
        Loader {
            width: parent.width
            sourceComponent: tile.name ? nameTitle : plainTitle
        }
        Text {
            objectName: "corpusTileSubtitle"
            width: parent.width
            text: tile.subtitle
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            horizontalAlignment: Text.AlignHCenter
            font.family: AppTheme.current.font.family
            font.pixelSize: 12
            color: AppColors.textSecondary
        }
    }
    Component {
        id: plainTitle
        Text {
            objectName: "corpusTileTitle"
            text: tile.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            horizontalAlignment: Text.AlignHCenter
            font.family: tile.quranFont ? AppTextStyles.quranText(20).font.family : AppTheme.current.font.family
            font.pixelSize: tile.quranFont ? 20 : 17
            font.weight: tile.quranFont ? Font.Normal : 800
            color: AppColors.textPrimary
        }
    }
    Component {
        id: nameTitle
        CorpusNameWord {
            nameId: tile.name.id
            name: tile.name.name
            fallbackText: tile.title
        }
    }
    TapHandler { onTapped: if (tile.tapAction) tile.tapAction() }
}
