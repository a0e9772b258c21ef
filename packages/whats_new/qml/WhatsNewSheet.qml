import QtQuick
import Qirfa.WhatsNew

// The release notes in the notice frame: the release view (the app icon, «ما الجديد», the
// version, the items; «عرض التحديثات السابقة» when there are earlier releases, «متابعة») or
// the archive («التحديثات السابقة», each earlier release under its version pill; «رجوع»).
// `closeAction` closes the sheet.
NoticeFrame {
    id: sheet
    objectName: "whatsNewSheet"
    property alias release: sheetState.release
    property alias previous: sheetState.previous
    property var closeAction: null
    readonly property alias sheetState: sheetState

    WhatsNewSheetState {
        id: sheetState
        onCloseRequested: {
            if (typeof sheet.closeAction === "function")
                sheet.closeAction()
        }
        onViewRevisionChanged: sheet.replay()
    }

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
                    case "title": return titleRow
                    case "pill": return pillRow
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
            visible: sheetState.showsPrevious
            primary: false
            text: sheet.theme ? sheet.theme.strings.showPrevious : ""
            onClicked: sheetState.showArchive()
        },
        NoticeButton {
            theme: sheet.theme
            text: sheetState.primaryLabel
            onClicked: sheetState.pressPrimary()
        }
    ]

    Component {
        id: iconRow
        NoticeAppIcon { theme: sheet.theme }
    }
    Component {
        id: titleRow
        Text {
            objectName: "whatsNewTitle"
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
            readonly property var row: parent ? parent.row : ({})
            text: row.text || ""
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: sheet.theme ? sheet.theme.textSecondary : "gray"
            font.family: sheet.theme ? sheet.theme.fontFamily : ""
            font.pixelSize: 15
            lineHeightMode: Text.FixedHeight
            lineHeight: 21.0
        }
    }
    Component {
        id: pillRow
        Item {
            id: pillBox
            readonly property var row: parent ? parent.row : ({})
            height: pill.height + 4
            Rectangle {
                id: pill
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.topMargin: 4
                width: label.implicitWidth + 24
                height: label.implicitHeight + 8
                radius: height / 2
                color: sheet.theme ? Qt.rgba(sheet.theme.accent.r, sheet.theme.accent.g, sheet.theme.accent.b, 0.14)
                                   : "transparent"
                Text {
                    id: label
                    objectName: "whatsNewPill"
                    anchors.centerIn: parent
                    text: "\u2066" + (pillBox.row.text || "") + "\u2069"
                    textFormat: Text.PlainText
                    color: sheet.theme ? sheet.theme.primary : "black"
                    font.family: sheet.theme ? sheet.theme.fontFamily : ""
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                }
            }
        }
    }
    Component {
        id: itemRow
        NoticeItemRow { theme: sheet.theme; row: parent ? parent.row : ({}) }
    }
}
