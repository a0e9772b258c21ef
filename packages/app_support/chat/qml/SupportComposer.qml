import QtQuick
import QtQuick.Controls
import Qirfa.AppSupport

// The bottom of the chat: the field (a glass panel at least 44 high that grows to six lines,
// then scrolls; Enter makes a new line) and the main button: send, prominent, while there is
// something to send (not during a send), else the voice message's microphone, faded until
// recording comes.
Item {
    id: composer
    property QtObject chat: null
    property QtObject style: null
    property QtObject chrome: null
    property alias text: field.text
    property alias field: field
    readonly property bool hasContent: chat ? chat.hasContent(field.text) : false

    objectName: "support-composer"
    implicitHeight: row.height + 16

    function sendNow() {
        if (chat)
            chat.send(field.text)
    }

    Connections {
        target: composer.chat
        function onSent() { field.text = "" }
    }

    Row {
        id: row
        x: 12
        y: 8
        width: composer.width - 24
        spacing: 8

        Item {
            id: fieldArea
            objectName: "support-field-area"
            width: row.width - mainButton.width - row.spacing
            height: Math.max(44, Math.min(field.implicitHeight, field.sixLines) + 4)
            SupportGlass {
                anchors.fill: parent
                chrome: composer.chrome
                style: composer.style
                radius: 22
            }
            ScrollView {
                id: scroll
                anchors.fill: parent
                anchors.leftMargin: 14
                anchors.rightMargin: 14
                anchors.topMargin: 2
                anchors.bottomMargin: 2
                clip: true
                ScrollBar.horizontal.policy: ScrollBar.AlwaysOff
                TextArea {
                    id: field
                    objectName: "support-field"
                    readonly property real sixLines: 6 * fontMetrics.height + topPadding + bottomPadding
                    placeholderText: "اكتب رسالتك…"
                    placeholderTextColor: composer.style.subtle
                    color: composer.style.text
                    wrapMode: TextEdit.Wrap
                    textFormat: TextEdit.PlainText
                    horizontalAlignment: TextEdit.AlignRight
                    font.family: composer.style.fontFamily
                    font.pixelSize: Math.round(composer.style.bodySize)
                    background: null
                    topPadding: 10
                    bottomPadding: 10
                    leftPadding: 0
                    rightPadding: 0
                    focus: false
                    FontMetrics { id: fontMetrics; font: field.font }
                }
            }
        }

        SupportButton {
            id: mainButton
            objectName: composer.hasContent ? "support-send" : "support-mic"
            y: fieldArea.height - height
            chrome: composer.chrome
            style: composer.style
            glyph: composer.hasContent ? SupportGlyph.Send : SupportGlyph.Mic
            tooltip: composer.hasContent ? "إرسال" : "رسالة صوتية"
            prominent: composer.hasContent
            action: composer.hasContent && composer.chat && !composer.chat.sending ? composer.sendNow : null
        }
    }
}
