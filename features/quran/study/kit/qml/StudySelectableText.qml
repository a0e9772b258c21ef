import QtQuick
import Qirfa.Theme

// A study card's running text: selectable, plain (markup in it shows as its characters), its
// line height a multiple of the size kept through the rich text's fixed line height (a text
// edit has none of its own), right to left unless told otherwise.
TextEdit {
    id: body
    property string plain: ""
    property real size: 15
    property string family: AppTheme.current.font.family
    property real lineHeightFactor: 1.7
    property bool rtl: true
    // Runs on a tap (the card's reader); none: a tap only places the caret.
    property var tapAction: null
    readOnly: true
    selectByMouse: true
    persistentSelection: false
    textFormat: TextEdit.RichText
    wrapMode: TextEdit.Wrap
    horizontalAlignment: rtl ? TextEdit.AlignRight : TextEdit.AlignLeft
    LayoutMirroring.enabled: false
    font.family: family
    font.pixelSize: size
    selectionColor: Qt.rgba(AppColors.accent.r, AppColors.accent.g, AppColors.accent.b, 0.3)
    selectedTextColor: color
    text: {
        const escaped = plain.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;").replace(/\n/g, "<br>")
        return "<div dir=\"" + (rtl ? "rtl" : "ltr") + "\" align=\"" + (rtl ? "right" : "left")
            + "\" style=\"-qt-line-height-type:fixed; line-height:" + Math.round(lineHeightFactor * size) + "px;\">"
            + escaped + "</div>"
    }
    TapHandler {
        enabled: typeof body.tapAction === "function"
        onTapped: body.tapAction()
    }
}
