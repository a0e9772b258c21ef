import QtQuick
import Qirfa.AppSupport

// What the chat shows before anything is written: a conversation icon, «اكتب لنا» and what
// the conversation is for, centred and scrollable between the toolbar and the composer.
Flickable {
    id: intro
    property QtObject style: null

    objectName: "support-intro"
    contentWidth: width
    contentHeight: Math.max(height - topMargin - bottomMargin, column.implicitHeight + 32)
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    Column {
        id: column
        width: Math.min(intro.width - 48, 420)
        x: (intro.width - width) / 2
        y: Math.max(16, (intro.contentHeight - implicitHeight) / 2)
        spacing: 12

        SupportIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 44
            height: 44
            name: "conversation"
            color: intro.style.accent
        }
        Text {
            objectName: "support-intro-title"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "اكتب لنا"
            textFormat: Text.PlainText
            color: intro.style.text
            font.family: intro.style.fontFamily
            font.pixelSize: 19
            font.bold: true
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "خطأ وجدته، أو اقتراح، أو سؤال. يصل كلامك إلى المطوّر مباشرة، ويأتيك الرد هنا مع إشعار. تستطيع إرفاق صور أو مقاطع أو ملفات، أو تسجيل رسالة صوتية."
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: intro.style.subtle
            font.family: intro.style.fontFamily
            font.pixelSize: 15
            // Line height as a multiple of the type size, not of the font's own line.
            lineHeightMode: Text.FixedHeight
            lineHeight: 15 * intro.style.bodyLineHeight
        }
    }
}
