import QtQuick
import Qirfa.WhatsNew

// The feedback question in the notice frame: the app icon, «ما رأيك في التطبيق؟» and its line,
// at the top of the rows; «أعجبني», «عندي ملاحظة», «لاحقًا» and «لا تسألني مجددًا» below.
// After «أعجبني» the thank-you view («شكرًا لك», its line, centred in the rows) with «حسنًا»,
// its rows rising in again from the top. `state` (a FeedbackSheetState) keeps the answer and
// asks to close.
NoticeFrame {
    id: sheet
    objectName: "feedbackSheet"
    property FeedbackSheetState sheetState: null

    Connections {
        target: sheet.sheetState
        function onViewChanged() { sheet.replay() }
    }

    Item {
        id: rowsBox
        width: parent ? parent.width : 0
        readonly property bool thanked: sheet.sheetState ? sheet.sheetState.thanked : false
        height: Math.max(rowsInner.implicitHeight, sheet.flickable.height - 44)

        Column {
            id: rowsInner
            width: parent.width
            spacing: 14
            y: rowsBox.thanked ? Math.max(0, (rowsBox.height - implicitHeight) / 2) : 0

            NoticeRise {
                frame: sheet
                index: 0
                NoticeAppIcon { theme: sheet.theme }
            }
            NoticeRise {
                frame: sheet
                index: 1
                Text {
                    objectName: "feedbackTitle"
                    width: parent.width
                    text: !sheet.sheetState ? "" : sheet.theme ? sheet.theme.n(sheet.sheetState.title) : sheet.sheetState.title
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
            NoticeRise {
                frame: sheet
                index: 2
                Text {
                    objectName: "feedbackBody"
                    width: parent.width
                    text: !sheet.sheetState ? "" : sheet.theme ? sheet.theme.n(sheet.sheetState.body) : sheet.sheetState.body
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    color: sheet.theme ? sheet.theme.textSecondary : "gray"
                    font.family: sheet.theme ? sheet.theme.fontFamily : ""
                    font.pixelSize: 16
                    lineHeightMode: Text.FixedHeight
                    lineHeight: 24.0
                }
            }
        }
    }

    buttons: [
        Repeater {
            model: sheet.sheetState ? sheet.sheetState.buttons : []
            delegate: NoticeButton {
                required property var modelData
                objectName: "feedback:" + modelData.label
                theme: sheet.theme
                look: modelData.look
                text: modelData.label
                onClicked: if (sheet.sheetState) sheet.sheetState.press(modelData.key)
            }
        }
    ]
}
