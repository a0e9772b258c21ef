import QtQuick
import Qirfa.Kit
import Qirfa.WhatsNew

// An item of a release or an update: the glyph of its icon key on an accent tile, beside its
// title, its subtitle and its body (each only when not empty). Screen readers read the row
// as one node.
Item {
    id: itemRow
    property WhatsNewTheme theme: null
    // "icon", "text" (the title), "subtitle", "body": already formatted.
    property var row: ({})
    width: parent ? parent.width : 300
    implicitHeight: Math.max(tileBox.height, texts.implicitHeight)
    height: implicitHeight
    Accessible.role: Accessible.StaticText
    Accessible.name: [row.text, row.subtitle, row.body].filter(t => !!t).join("، ")

    Rectangle {
        id: tileBox
        anchors.right: parent.right
        width: 48
        height: 48
        radius: 14
        gradient: Gradient {
            GradientStop { position: 0; color: itemRow.theme ? itemRow.theme.accentTop : "gray" }
            GradientStop { position: 1; color: itemRow.theme ? itemRow.theme.accentBottom : "gray" }
        }
        Accessible.ignored: true
        FaIcon {
            objectName: "noticeItemGlyph"
            anchors.centerIn: parent
            size: 24
            glyph: itemRow.theme ? itemRow.theme.glyph(itemRow.row.icon || "") : 0
            regular: itemRow.theme ? !itemRow.theme.glyphSolid(itemRow.row.icon || "") : true
            color: itemRow.theme ? itemRow.theme.onAccent : "white"
        }
    }
    Column {
        id: texts
        anchors.right: tileBox.left
        anchors.rightMargin: 14
        anchors.left: parent.left
        spacing: 3
        Text {
            objectName: "noticeItemTitle"
            width: parent.width
            text: itemRow.row.text || ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignRight
            color: itemRow.theme ? itemRow.theme.textPrimary : "black"
            font.family: itemRow.theme ? itemRow.theme.fontFamily : ""
            font.pixelSize: 16
            font.weight: Font.Bold
            lineHeightMode: Text.FixedHeight
            lineHeight: 22.4
            Accessible.ignored: true
        }
        Text {
            objectName: "noticeItemSubtitle"
            visible: text.length > 0
            width: parent.width
            text: itemRow.row.subtitle || ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignRight
            color: itemRow.theme ? itemRow.theme.primary : "black"
            font.family: itemRow.theme ? itemRow.theme.fontFamily : ""
            font.pixelSize: 14
            font.weight: Font.DemiBold
            lineHeightMode: Text.FixedHeight
            lineHeight: 19.6
            Accessible.ignored: true
        }
        Text {
            objectName: "noticeItemBody"
            visible: text.length > 0
            width: parent.width
            text: itemRow.row.body || ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignRight
            color: itemRow.theme ? itemRow.theme.textSecondary : "gray"
            font.family: itemRow.theme ? itemRow.theme.fontFamily : ""
            font.pixelSize: 14
            lineHeightMode: Text.FixedHeight
            lineHeight: 19.6
            Accessible.ignored: true
        }
    }
}
