import QtQuick
import Qirfa.Theme
import Qirfa.Library

// The text of one tafsir block, selectable, right to left: an optional heading, then the whole
// text, or, when a focus range is drawn, the text before it, the focus on a tinted box and the
// text after it. A focus that does not start the text is scrolled into view under
// `revealTopInset` after the next frame (320 ms, a jump when the platform asks for less motion).
Column {
    id: block
    property string text: ""
    property string fontFamily: AppTextStyles.bookText(19).font.family
    property real fontSize: 19
    property real lineHeight: 2
    property color textColor: AppColors.textPrimary
    property color accent: AppColors.accent
    property string heading: ""
    property int focusStart: -1
    property int focusEnd: -1
    property bool justify: true
    property var tapAction: null
    property real revealTopInset: 0
    readonly property alias pieces: split
    readonly property Item focusBox: box
    // The focus last revealed with its text, so an equal focus does not scroll again.
    property string revealedFocus: ""

    spacing: 0
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    TafsirBlockPieces {
        id: split
        text: block.text
        focusStart: block.focusStart
        focusEnd: block.focusEnd
    }

    // One piece of body text: selectable, its line height (a multiple of the font size) kept
    // through the rich text's fixed line height (a text edit has no line height of its own).
    component Piece: TextEdit {
        property string plain: ""
        width: block.width
        readOnly: true
        selectByMouse: true
        persistentSelection: false
        textFormat: TextEdit.RichText
        text: block.html(plain)
        wrapMode: TextEdit.Wrap
        horizontalAlignment: block.justify ? TextEdit.AlignJustify : TextEdit.AlignLeft
        color: block.textColor
        selectionColor: Qt.rgba(block.accent.r, block.accent.g, block.accent.b, 0.3)
        selectedTextColor: block.textColor
        font.family: block.fontFamily
        font.pixelSize: block.fontSize
        TapHandler {
            enabled: typeof block.tapAction === "function"
            onTapped: block.tapAction()
        }
    }

    Text {
        objectName: "tafsirBlockHeading"
        visible: block.heading !== ""
        width: block.width
        text: block.heading
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
        color: block.accent
        font.family: block.fontFamily
        font.pixelSize: (block.fontSize > 0 ? block.fontSize : 16) * 0.82
        font.weight: Font.Bold
        lineHeightMode: Text.FixedHeight
        lineHeight: Math.ceil(font.pixelSize * 1.4)
    }
    Item { visible: block.heading !== ""; width: 1; height: 8 }

    Piece {
        objectName: "tafsirBlockWhole"
        visible: !split.drawn
        plain: split.whole
    }
    Piece {
        objectName: "tafsirBlockBefore"
        visible: split.drawn && split.before !== ""
        plain: split.before
    }
    Item { visible: split.drawn && split.before !== ""; width: 1; height: 6 }
    Rectangle {
        id: box
        objectName: "tafsirFocusBox"
        visible: split.drawn
        width: block.width
        height: focusText.implicitHeight + 12
        radius: 10
        color: Qt.rgba(block.accent.r, block.accent.g, block.accent.b, AppColors.isDark ? 0.16 : 0.10)
        Piece {
            id: focusText
            objectName: "tafsirBlockFocus"
            x: 10
            y: 6
            width: box.width - 20
            plain: split.focus
        }
    }
    Item { visible: split.drawn && split.after !== ""; width: 1; height: 6 }
    Piece {
        objectName: "tafsirBlockAfter"
        visible: split.drawn && split.after !== ""
        plain: split.after
    }

    function html(plain) {
        const escaped = plain.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;").replace(/\n/g, "<br>")
        const align = block.justify ? "justify" : "right"
        return "<div dir=\"rtl\" align=\"" + align + "\" style=\"-qt-line-height-type:fixed; line-height:"
            + Math.round(block.lineHeight * block.fontSize) + "px;\">" + escaped + "</div>"
    }
    // The nearest enclosing scroll view.
    function scrollView() {
        for (let p = block.parent; p; p = p.parent) {
            if (p.contentY !== undefined && p.contentHeight !== undefined && p.contentItem !== undefined
                    && p.flicking !== undefined)
                return p
        }
        return null
    }
    // Scrolls the focus box under the inset; nothing when it or the view is gone.
    function reveal() {
        const view = scrollView()
        if (!view || !box.visible || !box.Window.window || view.height <= 0)
            return
        const top = box.mapToItem(view.contentItem, 0, 0).y
        const target = split.revealOffset(top, block.revealTopInset, view.originY,
                                          view.originY + view.contentHeight - view.height)
        if (split.reducedMotion()) {
            view.contentY = target
            return
        }
        revealMotion.target = view
        revealMotion.to = target
        revealMotion.restart()
    }
    function scheduleReveal() {
        const key = split.drawn ? block.focusStart + ":" + block.focusEnd + ":" + block.text : ""
        if (key === block.revealedFocus)
            return
        block.revealedFocus = key
        if (!split.drawn || block.focusStart <= 0)
            return
        const window = block.Window.window
        if (!window)
            return
        const once = function () {
            window.frameSwapped.disconnect(once)
            block.reveal()
        }
        window.frameSwapped.connect(once)
        window.requestUpdate()
    }
    NumberAnimation {
        id: revealMotion
        property: "contentY"
        duration: 320
        easing.type: Easing.OutCubic
    }
    Connections {
        target: split
        function onInputsChanged() { block.scheduleReveal() }
    }
    Component.onCompleted: scheduleReveal()
}
