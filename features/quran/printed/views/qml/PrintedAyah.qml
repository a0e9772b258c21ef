import QtQuick
import Qirfa.Theme
import Qirfa.Quran.Printed

// One ayah, or a range of its words, as the printed page's own words in right-to-left rows
// `size` high on a common baseline; the typed fallback replaces the whole block whenever the
// printed words are unknown, fail or do not match. One accessible node.
Item {
    id: root
    required property int surah
    required property int ayah
    // The typed text, shown by the default fallback and read as the label.
    property string fallbackText: ""
    property Component fallback: defaultFallback
    property Component placeholder: null
    property string semanticsLabel: ""
    property int wordCount: -1
    property int fromWord: -1
    property int toWord: -1
    property color color: AppColors.textPrimary
    property real size: 30
    // Functions of the word number; each may give nothing.
    property var wordColor: null
    // Word numbers in `markedColor` where `wordColor` gives none: a list card's marks, taken
    // in by the painted rows without a call a word.
    property var markedWords: []
    property color markedColor: color
    property var hidden: null
    property var concealColor: null
    property var outlineColor: null
    property bool dark: false
    property color surface: PrintedViews.chromeSurface()
    property int maxRows: 0
    // 0 start (the right edge), 1 centre, 2 end.
    property int alignment: 0
    property Component leading: null
    property Component trailing: null
    property bool roundel: false
    // Test screens: a frame around every word box, to show the boxes before the ink.
    property color boxFrameColor: "transparent"
    // All the words painted by one item rather than an item a word, while no word is marked
    // (concealed, outlined or framed): for list cards that take other ayahs as they scroll.
    property bool paintedRows: false

    readonly property alias layout: layout
    // Whether the word boxes draw anything beside their ink.
    readonly property bool wordMarks: boxFrameColor.a > 0 || hidden !== null || outlineColor !== null
    readonly property bool printed: layout.mode === PrintedAyahLayout.Printed
    readonly property bool inkPerWord: !paintedRows || root.wordMarks

    implicitWidth: 300
    implicitHeight: printed ? layout.contentHeight
        : (layout.mode === PrintedAyahLayout.Placeholder ? placeholderLoader.implicitHeight : fallbackLoader.implicitHeight)

    Accessible.role: Accessible.StaticText
    Accessible.name: semanticsLabel !== "" ? semanticsLabel : fallbackText

    PrintedAyahLayout {
        id: layout
        surah: root.surah
        ayah: root.ayah
        wordCount: root.wordCount
        fromWord: root.fromWord
        toWord: root.toWord
        size: root.size
        availableWidth: root.width
        maxRows: root.maxRows
        alignment: root.alignment
        leadingWidth: leadingMeasure.item ? leadingMeasure.item.implicitWidth : -1
        trailingWidth: trailingMeasure.item ? trailingMeasure.item.implicitWidth : -1
        roundel: root.roundel
        hasPlaceholder: root.placeholder !== null
        onFadeChanged: if (fade) fadeIn.restart()
    }

    Component {
        id: defaultFallback
        Text {
            text: root.fallbackText
            color: root.color
            font: AppTextStyles.quranText(root.size * 0.6).font
            wrapMode: Text.WordWrap
            horizontalAlignment: root.alignment === 1 ? Text.AlignHCenter : Text.AlignRight
            textFormat: Text.PlainText
        }
    }

    // Leading and trailing items measured apart from the rows they are shown in.
    Loader { id: leadingMeasure; sourceComponent: root.leading; visible: false; active: root.leading !== null }
    Loader { id: trailingMeasure; sourceComponent: root.trailing; visible: false; active: root.trailing !== null }

    Loader {
        id: fallbackLoader
        width: root.width
        active: layout.mode === PrintedAyahLayout.Fallback
        sourceComponent: root.fallback
        Accessible.ignored: true
    }
    Loader {
        id: placeholderLoader
        width: root.width
        active: layout.mode === PrintedAyahLayout.Placeholder
        sourceComponent: root.placeholder
        Accessible.ignored: true
    }

    Item {
        id: rows
        visible: root.printed
        width: root.width
        height: layout.contentHeight
        Accessible.ignored: true

        NumberAnimation {
            id: fadeIn
            target: rows
            property: "opacity"
            from: 0
            to: 1
            duration: 140
            easing.type: Easing.OutCubic
        }

        // A word's box is the loader of what only some views draw over it (the test screens'
        // frame, the concealed bar, the outline), holding the word's ink: two items a word,
        // the loader left empty unless the view asks for one of them.
        PrintedAyahInk {
            objectName: "printedAyahInk"
            visible: !root.inkPerWord
            bleed: root.size
            x: -bleed
            y: -bleed
            width: rows.width + 2 * bleed
            height: rows.height + 2 * bleed
            layout: root.inkPerWord ? null : root.layout
            color: root.color
            markedWords: root.inkPerWord ? [] : root.markedWords
            markColor: PrintedViews.legibleOn(root.markedColor, root.surface, root.dark)
            inks: {
                if (root.inkPerWord || !root.wordColor)
                    return []
                const numbers = root.layout.wordNumbers
                const out = []
                for (let i = 0; i < numbers.length; ++i) {
                    const c = root.wordColor(numbers[i])
                    // None given: the word's mark colour, else the ink.
                    out.push(c !== undefined && c !== null ? PrintedViews.legibleOn(c, root.surface, root.dark) : undefined)
                }
                return out
            }
        }
        Repeater {
            model: root.inkPerWord ? layout.wordItems : []
            delegate: Loader {
                id: wordCell
                required property var modelData
                readonly property int number: modelData.word
                readonly property color ink: {
                    if (root.wordColor) {
                        const c = root.wordColor(number)
                        if (c !== undefined && c !== null)
                            return PrintedViews.legibleOn(c, root.surface, root.dark)
                    }
                    if (root.markedWords.indexOf(number) >= 0)
                        return PrintedViews.legibleOn(root.markedColor, root.surface, root.dark)
                    return root.color
                }
                readonly property bool concealed: root.hidden ? !!root.hidden(number) : false
                x: modelData.x
                y: modelData.y
                width: modelData.width
                height: modelData.height
                active: root.wordMarks
                sourceComponent: wordMarks

                PrintedWordItem {
                    visible: wordCell.modelData.hasInk
                    bleed: root.size
                    x: -bleed
                    y: -bleed
                    width: wordCell.width + 2 * bleed
                    height: wordCell.height + 2 * bleed
                    wordIndex: wordCell.modelData.wordIndex
                    word: wordCell.modelData.position
                    base: wordCell.modelData.base
                    baselineAt: layout.baselineAt
                    inkScale: layout.inkScale
                    color: wordCell.ink
                    opacity: wordCell.concealed ? 0 : 1
                    Behavior on opacity { NumberAnimation { duration: 260; easing.type: Easing.OutCubic } }
                }
            }
        }
        Repeater {
            model: layout.otherItems
            delegate: Loader {
                required property var modelData
                readonly property var entry: modelData
                x: modelData.x
                y: modelData.y
                width: modelData.width
                height: modelData.height
                sourceComponent: modelData.kind === "roundel" ? roundelBox : edgeBox
            }
        }
    }

    Component {
        id: edgeBox
        Item {
            id: edge
            readonly property var entry: parent.entry
            Loader {
                anchors.centerIn: parent
                sourceComponent: edge.entry.kind === "leading" ? root.leading : root.trailing
            }
        }
    }

    // Over a word's ink, in its box (the loader that holds the ink is its parent).
    Component {
        id: wordMarks
        Item {
            id: marks
            readonly property Item cell: parent
            readonly property var outline: root.outlineColor ? root.outlineColor(cell.number) : null

            Rectangle {
                anchors.fill: parent
                visible: root.boxFrameColor.a > 0
                color: "transparent"
                border.width: 1
                border.color: root.boxFrameColor
            }
            ConcealedPlace {
                anchors.fill: parent
                visible: root.hidden !== null
                barHeight: 0.62 * root.size
                color: {
                    const c = root.concealColor ? root.concealColor(marks.cell.number) : null
                    return (c !== undefined && c !== null) ? c : PrintedViews.concealDefault(root.color, root.dark)
                }
                opacity: marks.cell.concealed ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: 260; easing.type: Easing.OutCubic } }
            }
            WordOutline {
                anchors.fill: parent
                visible: marks.outline !== undefined && marks.outline !== null
                color: visible ? marks.outline : "transparent"
                size: root.size
            }
        }
    }

    Component {
        id: roundelBox
        Item {
            id: roundelPlace
            readonly property var entry: parent.entry
            PrintedRoundelItem {
                visible: roundelPlace.entry.hasInk
                bleed: root.size
                x: -bleed
                y: -bleed
                width: roundelPlace.width + 2 * bleed
                height: roundelPlace.height + 2 * bleed
                wordIndex: roundelPlace.entry.wordIndex
                ayahPosition: roundelPlace.entry.ayahPosition
                roundelLeft: roundelPlace.entry.left
                base: roundelPlace.entry.base
                baselineAt: layout.baselineAt
                inkScale: layout.inkScale
                goldColor: PrintedViews.chromeAccent()
                pieceColor: PrintedViews.chromeOnAccent()
                digitColor: root.color
            }
        }
    }
}
