import QtQuick
import Qirfa.PrintLabels
import Qirfa.Theme

// A line mixing text with printed surah and hizb names (spans as in printed_names_line.h).
// With names it is one row, right to left, its pieces on one baseline, scaled down (never up)
// to the width it is given, anchored centre-right. Without names it is one right-aligned
// text of at most maxLines lines.
Item {
    id: root

    property var spans: []
    property font font
    property color color: AppColors.textPrimary
    property int maxLines: 2
    property string semanticsLabel: ""

    readonly property var plan: NameGlyphs.planNamesLine(spans)
    readonly property bool isRow: plan.pieces !== undefined
    readonly property bool isPlain: !isRow && NameGlyphs.namesLineIsPlain(plan.spans)

    implicitWidth: isRow ? row.implicitWidth : text.implicitWidth
    implicitHeight: isRow ? row.implicitHeight : text.implicitHeight

    Accessible.role: Accessible.StaticText
    Accessible.name: semanticsLabel

    Item {
        id: rowBox
        visible: root.isRow
        anchors.fill: parent

        Row {
            id: row
            layoutDirection: Qt.RightToLeft
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            transformOrigin: Item.Right
            scale: row.implicitWidth > 0 && rowBox.width > 0 ? Math.min(1, rowBox.width / row.implicitWidth) : 1
            baselineOffset: {
                let b = 0
                for (let i = 0; i < children.length; ++i)
                    b = Math.max(b, children[i].baselineOffset)
                return b
            }
            height: {
                let h = 0
                for (let i = 0; i < children.length; ++i)
                    h = Math.max(h, baselineOffset - children[i].baselineOffset + children[i].height)
                return h
            }

            Repeater {
                model: root.isRow ? root.plan.pieces : []
                delegate: Loader {
                    required property var modelData
                    y: row.baselineOffset - baselineOffset
                    baselineOffset: item ? item.baselineOffset : 0
                    Accessible.ignored: root.semanticsLabel !== ""
                    sourceComponent: modelData.kind === "surah" ? surahPiece
                                   : modelData.kind === "hizb" ? hizbPiece : textPiece
                    property var piece: modelData
                }
            }
        }
    }

    Component {
        id: textPiece
        Text {
            readonly property bool plain: NameGlyphs.namesLineIsPlain(parent.piece.spans)
            text: {
                // Read so the binding follows each load (it is never below 0).
                if (MushafPrintLabels.revision < 0) return ""
                return plain ? NameGlyphs.namesLinePlainText(parent.piece.spans)
                             : NameGlyphs.namesLineRichText(parent.piece.spans, root.color)
            }
            textFormat: plain ? Text.PlainText : Text.RichText
            font: root.font
            color: root.color
            wrapMode: Text.NoWrap
            maximumLineCount: 1
        }
    }
    Component {
        id: surahPiece
        InlineSurahName {
            number: parent.piece.span.surah
            size: parent.piece.span.size !== undefined ? parent.piece.span.size : 14
            color: parent.piece.span.color !== undefined ? parent.piece.span.color : root.color
        }
    }
    Component {
        id: hizbPiece
        HizbNameGlyph {
            number: parent.piece.span.hizb
            size: parent.piece.span.size !== undefined ? parent.piece.span.size : 14
            color: parent.piece.span.color !== undefined ? parent.piece.span.color : root.color
        }
    }

    Text {
        id: text
        visible: !root.isRow
        width: root.width > 0 ? root.width : implicitWidth
        text: {
            // Read so the binding follows each load (it is never below 0).
            if (MushafPrintLabels.revision < 0) return ""
            // Rich text does not elide by itself: it comes cut to maxLines at this width.
            return root.isPlain ? NameGlyphs.namesLinePlainText(root.plan.spans)
                                : NameGlyphs.namesLineElidedRichText(root.plan.spans, root.color, root.font,
                                                                     root.width, root.maxLines)
        }
        textFormat: root.isPlain ? Text.PlainText : Text.RichText
        font: root.font
        color: root.color
        horizontalAlignment: Text.AlignRight
        wrapMode: Text.Wrap
        maximumLineCount: root.maxLines
        elide: Text.ElideRight
        Accessible.name: root.semanticsLabel !== "" ? root.semanticsLabel : text.text
    }
}
