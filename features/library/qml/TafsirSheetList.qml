import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Kit

// Rows ({title, subtitle, index}) as tiles 4 apart, each choosing its index; without rows the
// empty text, centred.
Item {
    id: sheetList
    property var rows: []
    property string emptyText: ""
    property int glyph: 0
    property bool glyphRegular: false
    property var chooseAction: null
    readonly property alias list: list

    ListView {
        id: list
        anchors.fill: parent
        visible: sheetList.rows.length > 0
        clip: true
        spacing: 4
        model: sheetList.rows
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
        delegate: TafsirSheetTile {
            required property var modelData
            width: list.width
            title: modelData.title
            subtitle: modelData.subtitle
            glyph: sheetList.glyph
            glyphRegular: sheetList.glyphRegular
            tapAction: () => { if (typeof sheetList.chooseAction === "function") sheetList.chooseAction(modelData.index) }
        }
    }
    Text {
        objectName: "sheetListEmpty"
        anchors.centerIn: parent
        width: parent.width
        visible: sheetList.rows.length === 0
        text: sheetList.emptyText
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        font.family: AppTheme.current.font.family
        font.pixelSize: 14
        lineHeightMode: Text.FixedHeight
        lineHeight: Math.round(font.pixelSize * 1.6)
        color: AppColors.textPrimary
    }
}
