import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qirfa.Theme

// The support controller laid bare, for the test screen: the thread and its marks, the last
// error, the pending messages with their state, attempts and progress (each with retry and
// discard), the conversation, a line to send (and the named file to attach) and the watch
// switch. It binds the controller's properties; every decision is the controller's.
Rectangle {
    id: console_
    property QtObject controller: null
    property string attachPath: ""
    property string failure: ""
    color: AppColors.background
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    function sendLine() {
        if (!controller)
            return
        controller.sendText(field.text)
        field.text = ""
    }
    function sendWithAttachment() {
        if (!controller || attachPath === "")
            return
        controller.sendWithFile(field.text, attachPath)
        field.text = ""
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 10

        Text {
            objectName: "consoleStatus"
            Layout.fillWidth: true
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: AppColors.textPrimary
            font.pixelSize: 14
            horizontalAlignment: Text.AlignLeft
            LayoutMirroring.enabled: false
            text: console_.failure !== "" ? console_.failure
                  : !console_.controller ? "…"
                  : "thread: " + (console_.controller.threadId || "—")
                    + "   seq: " + console_.controller.seq
                    + "   readSeq: " + console_.controller.readSeq
                    + "   unread: " + console_.controller.unread
                    + "   lastError: " + (console_.controller.lastError || "—")
                    + (console_.controller.blocked ? "   blocked" : "")
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            TextField {
                id: field
                objectName: "consoleField"
                Layout.fillWidth: true
                placeholderText: "اكتب رسالة"
                font.pixelSize: 15
                onAccepted: console_.sendLine()
            }
            Button {
                objectName: "consoleSend"
                text: "أرسل"
                enabled: console_.controller !== null
                onClicked: console_.sendLine()
            }
            Button {
                objectName: "consoleAttach"
                text: "أرفق"
                enabled: console_.controller !== null && console_.attachPath !== ""
                onClicked: console_.sendWithAttachment()
            }
            Switch {
                objectName: "consoleWatch"
                text: "متابعة"
                checked: console_.controller ? console_.controller.watching : false
                enabled: console_.controller !== null
                onToggled: console_.controller.setWatching(checked)
            }
        }

        Text {
            text: "قيد الإرسال"
            color: AppColors.primary
            font.pixelSize: 15
            font.bold: true
        }
        Repeater {
            objectName: "consolePending"
            model: console_.controller ? console_.controller.pending : []
            delegate: RowLayout {
                required property var modelData
                Layout.fillWidth: true
                spacing: 8
                Text {
                    objectName: "pendingRow"
                    Layout.fillWidth: true
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: AppColors.textPrimary
                    font.pixelSize: 14
                    text: modelData.state + " · " + modelData.attempts
                          + (modelData.progress >= 0 ? " · " + Math.round(modelData.progress * 100) + "%" : "")
                          + (modelData.error ? " · " + modelData.error : "")
                          + " · " + modelData.text + (modelData.files > 0 ? " (+" + modelData.files + ")" : "")
                }
                Button {
                    objectName: "pendingRetry"
                    text: "أعد"
                    onClicked: console_.controller.retryMessage(modelData.clientId)
                }
                Button {
                    objectName: "pendingDiscard"
                    text: "احذف"
                    onClicked: console_.controller.discardMessage(modelData.clientId)
                }
            }
        }

        Text {
            text: "المحادثة"
            color: AppColors.primary
            font.pixelSize: 15
            font.bold: true
        }
        ListView {
            id: messages
            objectName: "consoleMessages"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: 6
            model: console_.controller ? console_.controller.messages : []
            onCountChanged: positionViewAtEnd()
            delegate: Text {
                required property var modelData
                width: messages.width
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: modelData.fromStaff ? AppColors.primary : AppColors.textPrimary
                font.pixelSize: 14
                text: modelData.seq + " · " + (modelData.fromStaff ? "المطوّر" : "أنت") + " · " + modelData.text
                      + (modelData.attachments > 0 ? " (+" + modelData.attachments + ")" : "")
            }
        }
    }
}
