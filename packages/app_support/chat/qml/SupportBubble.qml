import QtQuick
import Qirfa.AppSupport

// One message. The staff's sit at the end side in the surface with a ring and begin with
// «المطوّر»; the user's sit at the start side on the accent at 14 %. Inside, top to bottom:
// the files, the text (selectable, plain), the status row (the time; for a message still in
// the outbox its state and the cross that discards it) and the note.
Item {
    id: bubble
    required property int index
    required property string key
    required property bool outbox
    required property bool fromStaff
    required property string text
    required property string time
    required property var files
    required property string status
    required property string statusText
    required property string note
    required property bool noteIsError
    required property string clientId

    property QtObject chat: null
    property QtObject style: null
    property real sideInset: 12
    property real maxWidth: 300

    readonly property real padding: 12
    readonly property real innerMax: Math.max(40, maxWidth - 2 * padding)
    readonly property real contentWidth: Math.min(innerMax, Math.max(
        fromStaff ? staffLabel.implicitWidth : 0,
        text !== "" ? measure.implicitWidth + 2 : 0,
        filesColumn.widest,
        statusRow.implicitWidth,
        note !== "" ? Math.min(noteMeasure.implicitWidth + 2, innerMax) : 0))

    objectName: "support-bubble"
    width: ListView.view ? ListView.view.width : 300
    height: frame.height

    Rectangle {
        id: frame
        objectName: bubble.fromStaff ? "support-bubble-staff" : "support-bubble-user"
        // Mirrored: left is the start side (right), right the end side (left).
        anchors.left: bubble.fromStaff ? undefined : parent.left
        anchors.right: bubble.fromStaff ? parent.right : undefined
        anchors.leftMargin: bubble.sideInset
        anchors.rightMargin: bubble.sideInset
        width: bubble.contentWidth + 2 * bubble.padding
        height: column.implicitHeight + 2 * bubble.padding - 2
        radius: 16
        color: bubble.fromStaff ? bubble.style.surface
                                : Qt.rgba(bubble.style.accent.r, bubble.style.accent.g, bubble.style.accent.b, 0.14)
        border.width: bubble.fromStaff ? 1 : 0
        border.color: bubble.style.border

        Column {
            id: column
            x: bubble.padding
            y: bubble.padding - 2
            width: bubble.contentWidth
            spacing: 6

            Text {
                id: staffLabel
                objectName: "support-staff-label"
                visible: bubble.fromStaff
                text: "المطوّر"
                textFormat: Text.PlainText
                color: bubble.style.accent
                font.family: bubble.style.fontFamily
                font.pixelSize: 13
                font.bold: true
            }

            Column {
                id: filesColumn
                objectName: "support-bubble-files"
                property real widest: 0
                visible: bubble.files.length > 0
                width: parent.width
                spacing: 6
                Repeater {
                    model: bubble.files
                    delegate: SupportSentFile {
                        required property var modelData
                        chat: bubble.chat
                        style: bubble.style
                        entry: modelData
                        maxWidth: bubble.innerMax
                        width: Math.min(implicitWidth, filesColumn.width)
                        onImplicitWidthChanged: filesColumn.widest = Math.max(filesColumn.widest, implicitWidth)
                        Component.onCompleted: filesColumn.widest = Math.max(filesColumn.widest, implicitWidth)
                    }
                }
            }

            Text {
                id: measure
                visible: false
                text: bubble.text
                textFormat: Text.PlainText
                font: body.font
            }
            TextEdit {
                id: body
                objectName: "support-bubble-text"
                visible: bubble.text !== ""
                width: parent.width
                text: bubble.text
                textFormat: TextEdit.PlainText
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.Wrap
                color: bubble.style.text
                selectionColor: Qt.rgba(bubble.style.accent.r, bubble.style.accent.g, bubble.style.accent.b, 0.3)
                selectedTextColor: bubble.style.text
                font.family: bubble.style.fontFamily
                font.pixelSize: Math.round(bubble.style.bodySize)
            }

            Row {
                id: statusRow
                objectName: "support-status-row"
                spacing: 6
                Text {
                    objectName: "support-bubble-time"
                    anchors.verticalCenter: parent.verticalCenter
                    text: bubble.time
                    textFormat: Text.PlainText
                    color: bubble.style.subtle
                    font.family: bubble.style.fontFamily
                    font.pixelSize: 11
                }
                SupportIcon {
                    objectName: "support-status-clock"
                    visible: bubble.outbox && bubble.status === "waiting"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 13
                    height: 13
                    name: "clock"
                    color: bubble.style.subtle
                }
                Text {
                    objectName: "support-status-text"
                    visible: bubble.outbox && bubble.statusText !== ""
                    anchors.verticalCenter: parent.verticalCenter
                    text: bubble.statusText
                    textFormat: Text.PlainText
                    color: bubble.status === "failed" ? "#c62828" : bubble.status === "stalled" ? "#d9822b" : bubble.style.subtle
                    font.family: bubble.style.fontFamily
                    font.pixelSize: 12
                    font.bold: bubble.status === "failed" || bubble.status === "stalled"
                    font.underline: bubble.status === "failed" || bubble.status === "stalled"
                    TapHandler {
                        enabled: bubble.status === "failed" || bubble.status === "stalled"
                        onTapped: bubble.chat.retry(bubble.clientId)
                    }
                }
                Item {
                    objectName: "support-discard"
                    visible: bubble.outbox
                    anchors.verticalCenter: parent.verticalCenter
                    width: 22
                    height: 22
                    Accessible.role: Accessible.Button
                    Accessible.name: "حذف"
                    SupportIcon {
                        anchors.centerIn: parent
                        width: 12
                        height: 12
                        name: "close"
                        color: bubble.style.subtle
                    }
                    TapHandler { onTapped: bubble.chat.discard(bubble.clientId) }
                }
            }

            Text {
                id: noteMeasure
                visible: false
                text: bubble.note
                textFormat: Text.PlainText
                font: noteText.font
            }
            Text {
                id: noteText
                objectName: "support-bubble-note"
                visible: bubble.note !== ""
                width: parent.width
                text: bubble.note
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: bubble.noteIsError ? "#c62828" : bubble.style.subtle
                font.family: bubble.style.fontFamily
                font.pixelSize: 12
                lineHeightMode: Text.FixedHeight
                lineHeight: 12 * bubble.style.smallLineHeight
            }
        }
    }
}
