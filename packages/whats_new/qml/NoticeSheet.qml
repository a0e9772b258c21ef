import QtQuick
import Qirfa.Kit
import Qirfa.WhatsNew

// The update or the broadcast in the notice frame (`notice`: its map, "kind" telling which):
// the app icon (or the broadcast's named icon on the accent tile), the title, the version, the
// body and the update's items; the update's outlined «لاحقًا» above «تحديث الآن» (only
// «تحديث الآن», and no grabber, when it is required), the broadcast's button above «إغلاق» or
// a lone «حسنًا». `actions` (a NoticeSheetActions) decides what a press does and asks to
// close.
NoticeFrame {
    id: sheet
    objectName: sheetState.notice.kind === "update" ? "updateSheet" : "broadcastSheet"
    property alias notice: sheetState.notice
    property var actions: null
    readonly property alias sheetState: sheetState
    showGrabber: sheetState.showsGrabber

    NoticeSheetState { id: sheetState }

    Repeater {
        model: sheetState.rows
        delegate: NoticeRise {
            id: rowItem
            required property var modelData
            required property int index
            frame: sheet
            Loader {
                width: rowItem.width
                sourceComponent: {
                    switch (rowItem.modelData.kind) {
                    case "icon": return iconRow
                    case "glyphIcon": return glyphRow
                    case "title": return titleRow
                    case "item": return itemRow
                    default: return plainRow
                    }
                }
                property var row: rowItem.modelData
            }
        }
    }

    buttons: [
        NoticeButton {
            theme: sheet.theme
            visible: sheetState.secondaryFirst && sheetState.secondaryLabel !== ""
            primary: false
            text: sheetState.secondaryLabel
            onClicked: if (sheet.actions) sheet.actions.secondary()
        },
        NoticeButton {
            theme: sheet.theme
            text: sheetState.primaryLabel
            onClicked: if (sheet.actions) sheet.actions.primary()
        },
        NoticeButton {
            theme: sheet.theme
            visible: !sheetState.secondaryFirst && sheetState.secondaryLabel !== ""
            primary: false
            text: sheetState.secondaryLabel
            onClicked: if (sheet.actions) sheet.actions.secondary()
        }
    ]

    Component {
        id: iconRow
        NoticeAppIcon { theme: sheet.theme }
    }
    Component {
        id: glyphRow
        Item {
            id: glyphBox
            readonly property var row: parent ? parent.row : ({})
            height: 84
            Accessible.ignored: true
            Rectangle {
                width: 76
                height: 76
                radius: 20
                anchors.centerIn: parent
                gradient: Gradient {
                    GradientStop { position: 0; color: sheet.theme ? sheet.theme.accentTop : "gray" }
                    GradientStop { position: 1; color: sheet.theme ? sheet.theme.accentBottom : "gray" }
                }
                FaIcon {
                    objectName: "noticeTileGlyph"
                    anchors.centerIn: parent
                    size: 32
                    glyph: sheet.theme ? sheet.theme.glyph(glyphBox.row.icon || "") : 0
                    regular: sheet.theme ? !sheet.theme.glyphSolid(glyphBox.row.icon || "") : true
                    color: sheet.theme ? sheet.theme.onAccent : "white"
                }
            }
        }
    }
    Component {
        id: titleRow
        Text {
            objectName: "noticeTitle"
            readonly property var row: parent ? parent.row : ({})
            text: row.text || ""
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: sheet.theme ? sheet.theme.textPrimary : "black"
            font.family: sheet.theme ? sheet.theme.fontFamily : ""
            font.pixelSize: 24
            font.weight: Font.Bold
            lineHeightMode: Text.FixedHeight
            lineHeight: 33.6
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
    }
    Component {
        id: plainRow
        Text {
            objectName: row.kind === "version" ? "noticeVersion" : "noticeBody"
            readonly property var row: parent ? parent.row : ({})
            text: row.text || ""
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: sheet.theme ? sheet.theme.textSecondary : "gray"
            font.family: sheet.theme ? sheet.theme.fontFamily : ""
            font.pixelSize: row.kind === "version" ? 15 : 16
            lineHeightMode: Text.FixedHeight
            lineHeight: row.kind === "version" ? 21.0 : 24.0
        }
    }
    Component {
        id: itemRow
        NoticeItemRow { theme: sheet.theme; row: parent ? parent.row : ({}) }
    }
}
