import QtQuick
import Qirfa.PrintLabels
import Qirfa.Theme

// A line mixing text with printed surah and hizb names (spans as in printed_names_line.h).
// With names it is one row, right to left, its pieces on one baseline, scaled down (never up)
// to the width it is given, anchored centre-right. Without names it is one right-aligned
// text of at most maxLines lines. Only the form shown is laid out, and new spans keep the
// row's pieces in place: a piece whose kind stays takes the new values in its item.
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

            // One slot per piece: a new plan (a list of new objects) would make a Repeater
            // over the pieces themselves build every item again.
            Repeater {
                id: pieces
                model: ListModel { id: pieceSlots }
                delegate: Loader {
                    required property int index
                    readonly property var piece: root.plan.pieces !== undefined && index < root.plan.pieces.length
                                                 ? root.plan.pieces[index] : undefined
                    readonly property string kind: piece !== undefined ? piece.kind : ""
                    y: row.baselineOffset - baselineOffset
                    baselineOffset: item ? item.baselineOffset : 0
                    Accessible.ignored: root.semanticsLabel !== ""
                    sourceComponent: kind === "surah" ? surahPiece
                                   : kind === "hizb" ? hizbPiece
                                   : kind === "text" ? textPiece : null
                }
            }
        }
    }

    // A piece reads its loader's piece, which is briefly another kind's (or none) while a
    // new plan reaches the loader before its component changes.
    Component {
        id: textPiece
        Text {
            readonly property var spans: parent && parent.piece && parent.piece.spans ? parent.piece.spans : []
            readonly property bool plain: NameGlyphs.namesLineIsPlain(spans)
            text: {
                // Read so the binding follows each load (it is never below 0).
                if (MushafPrintLabels.revision < 0) return ""
                return plain ? NameGlyphs.namesLinePlainText(spans)
                             : NameGlyphs.namesLineRichText(spans, root.color)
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
            readonly property var span: parent && parent.piece && parent.piece.span ? parent.piece.span : ({})
            number: span.surah !== undefined ? span.surah : 1
            size: span.size !== undefined ? span.size : 14
            color: span.color !== undefined ? span.color : root.color
        }
    }
    Component {
        id: hizbPiece
        HizbNameGlyph {
            readonly property var span: parent && parent.piece && parent.piece.span ? parent.piece.span : ({})
            number: span.hizb !== undefined ? span.hizb : 1
            size: span.size !== undefined ? span.size : 14
            color: span.color !== undefined ? span.color : root.color
        }
    }

    function fitPieceSlots() {
        // The plan itself, not isRow: this may run before the bindings on the plan.
        const count = root.plan.pieces !== undefined ? root.plan.pieces.length : 0
        if (pieceSlots.count > count)
            pieceSlots.remove(count, pieceSlots.count - count)
        while (pieceSlots.count < count)
            pieceSlots.append({})
    }
    onPlanChanged: fitPieceSlots()
    Component.onCompleted: fitPieceSlots()

    Text {
        id: text
        objectName: "namesLineText"
        visible: !root.isRow
        width: root.width > 0 ? root.width : implicitWidth
        text: {
            // Read so the binding follows each load (it is never below 0).
            if (MushafPrintLabels.revision < 0) return ""
            // Hidden behind the row: nothing to lay out (the elided rich text is costly).
            if (root.plan.pieces !== undefined) return ""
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
