import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Quran.Printed
import Qirfa.StudyTools.Corpus

// One entry of a corpus places list: the card of a run of places in one ayah (the surah and
// ayah, the run's words, marked in the printed page's own words when they map, and the
// printed ayah with them in the accent), or nothing for the other places of the run. A tap
// opens the mushaf at the ayah. Most rows of a long list are such empty places: the card of
// a row that is not one (or that the list keeps aside for reuse) leaves the scene and keeps
// what it last showed, so such rows cost the window's walks over its items nothing, and a row
// taken over by a card or an empty place changes only what it must. A row makes its card only
// once it first shows one: the empty places a page of places brings into the list's reach
// cost a bare item each rather than a card's whole tree.
Item {
    id: entryItem
    property var entry: ({})
    property color accent: AppColors.accent
    property CorpusPlacesState places: null
    property bool printedAyah: true
    property real ayahSize: 30
    property real wordsSize: 24
    readonly property bool isCard: entry.card === true
    // The last card entry of the row: what the card shows. Taken as the entry changes (a
    // binding with a condition may take the entry before its condition has seen it change).
    property var shown: ({})
    function keepCard() {
        if (entry.card === true && shown !== entry)
            shown = entry
    }
    onEntryChanged: keepCard()
    // Set once the row is made: a card made with its row makes its ayah with it (as the list
    // makes the row in the view, or between frames ahead of it); one taken later makes it so.
    property bool made: false
    Component.onCompleted: {
        keepCard()
        made = true
    }
    readonly property bool shownCard: shown.card === true
    // Set while a list keeps the row aside for its next use.
    property bool pooled: false
    ListView.onPooled: pooled = true
    ListView.onReused: pooled = false
    readonly property var marks: isCard ? entry.marks : []
    // Until every marked word shows its printed ink, the typed words line stands in for the
    // row (one line laid out, rather than the run's words behind each word).
    readonly property bool marksPrinted: marks.length > 0 && cardLoader.item !== null && cardLoader.item.wordsPrinted
    readonly property string typedAyah: cardLoader.item ? cardLoader.item.typedAyah : ""
    // The card, once the row has shown one; null for a row that has only held empty places.
    readonly property Item cardItem: cardLoader.item

    objectName: isCard ? "corpusPlaceCard" : "corpusPlaceRun"

    // Whether any of the card is inside its list's view (always, outside a list).
    function inView() {
        const view = ListView.view
        return !view || (y < view.contentY + view.height && y + height > view.contentY)
    }
    function finishInView() {
        if (cardLoader.item)
            cardLoader.item.finishInView()
    }

    height: isCard && cardLoader.item ? cardLoader.item.height + 8 : 0
    visible: isCard

    // Made with the row's first card, then kept: out of the scene while the row shows none.
    Loader {
        id: cardLoader
        parent: entryItem.isCard && !entryItem.pooled ? entryItem : null
        width: entryItem.width
        active: entryItem.shownCard
        sourceComponent: cardBody
    }

    Component {
        id: cardBody
        Rectangle {
            id: card
            readonly property bool wordsPrinted: markedWords.printed
            readonly property string typedAyah: ayahText.text
            function finishInView() {
                if (ayahLoader.status === Loader.Loading && entryItem.inView())
                    ayahLoader.asynchronous = false
            }
            width: entryItem.width
            // Summed here rather than read from the column, which sums its rows only at its
            // polish: the list places the row by this height as soon as the card is made.
            height: 28 + headerRow.rowHeight + body.spacing + ayahLoader.height
            radius: 20
            color: AppColors.card
            Accessible.role: Accessible.Button
            Accessible.name: header.text + "، " + (entryItem.shownCard ? entryItem.shown.words : "")
            Accessible.onPressAction: open()
            function open() { entryItem.places.open(entryItem.entry.surah, entryItem.entry.ayah) }

            CorpusAyahText {
                id: ayahText
                places: entryItem.places
                entry: entryItem.shown
            }

            Column {
                id: body
                x: 14
                y: 14
                width: parent.width - 28
                spacing: 6
                Row {
                    id: headerRow
                    readonly property real rowHeight: Math.max(header.implicitHeight, wordsBox.height, chevron.implicitHeight)
                    width: parent.width
                    spacing: 8
                    Text {
                        id: header
                        objectName: "corpusPlaceHeader"
                        anchors.verticalCenter: parent.verticalCenter
                        text: entryItem.shownCard && entryItem.places
                            ? (entryItem.places.revision, entryItem.places.header(entryItem.shown.surah, entryItem.shown.ayah)) : ""
                        font.family: AppTheme.current.font.family
                        font.pixelSize: 12
                        font.weight: 800
                        color: entryItem.accent
                    }
                    Item {
                        id: wordsBox
                        width: parent.width - header.width - chevron.width - 16
                        height: Math.max(typedWords.implicitHeight, markedWords.rowHeight)
                        clip: true
                        Text {
                            id: typedWords
                            objectName: "corpusPlaceWords"
                            visible: !entryItem.marksPrinted
                            width: parent.width
                            anchors.verticalCenter: parent.verticalCenter
                            // Left empty while hidden: a text is laid out whether it shows or not.
                            text: entryItem.shownCard && visible ? entryItem.shown.words : ""
                            textFormat: Text.PlainText
                            elide: Text.ElideLeft
                            maximumLineCount: 1
                            font: AppTextStyles.quranText(15).font
                            color: entryItem.accent
                        }
                        // The marked words and the dots between them, painted by one item.
                        PrintedWordsRow {
                            id: markedWords
                            objectName: "corpusPlaceMarkedWords"
                            visible: entryItem.marksPrinted
                            bleed: size
                            // At the row's start, beside the header, as the typed line.
                            x: wordsBox.width - rowWidth - bleed
                            y: (wordsBox.height - rowHeight) / 2 - bleed
                            width: rowWidth + 2 * bleed
                            height: rowHeight + 2 * bleed
                            surah: entryItem.shownCard ? entryItem.shown.surah : 0
                            ayah: entryItem.shownCard ? entryItem.shown.ayah : 0
                            words: entryItem.shownCard ? entryItem.shown.marks : []
                            size: entryItem.wordsSize
                            color: entryItem.accent
                            separatorFont.pixelSize: 15
                            Accessible.role: Accessible.StaticText
                            Accessible.name: entryItem.shownCard ? entryItem.shown.words : ""
                        }
                    }
                    Text {
                        id: chevron
                        anchors.verticalCenter: parent.verticalCenter
                        // The icon font's left chevron (a lone angle quote is mirrored in a
                        // right-to-left line); one text rather than an icon's items.
                        text: String.fromCodePoint(0xF053)
                        textFormat: Text.PlainText
                        font.family: FaFont.solidFamily
                        font.styleName: "Solid"
                        font.pixelSize: 11
                        color: AppColors.textSecondary
                    }
                }
                Loader {
                    id: ayahLoader
                    objectName: "corpusPlaceAyahLoader"
                    width: parent.width
                    // A row made for an empty place makes its ayah only once it shows a card.
                    active: entryItem.shownCard
                    sourceComponent: entryItem.printedAyah ? printedAyah : typedAyah
                    // A row taking a card as it comes into the list's reach makes its ayah
                    // between frames; one in the view, or reaching it first, finishes it at once,
                    // so no card shows without its ayah.
                    // Made between frames again once made: a reused row makes its next ayah so too.
                    asynchronous: entryItem.made
                    onStatusChanged: {
                        if (status === Loader.Ready)
                            asynchronous = true
                        card.finishInView()
                    }
                }
                // Only while the ayah is being made: the card and the view moving.
                Connections {
                    target: ayahLoader.status === Loader.Loading ? entryItem.ListView.view : null
                    function onContentYChanged() { card.finishInView() }
                    function onHeightChanged() { card.finishInView() }
                }
                Connections {
                    target: ayahLoader.status === Loader.Loading ? entryItem : null
                    function onYChanged() { card.finishInView() }
                }
            }
            TapHandler { onTapped: card.open() }
            Component {
                id: printedAyah
                PrintedAyah {
                    objectName: "corpusPlaceAyah"
                    surah: entryItem.shown.surah
                    ayah: entryItem.shown.ayah
                    size: entryItem.ayahSize
                    color: AppColors.textPrimary
                    surface: AppColors.card
                    alignment: 0
                    // A card taking another entry as the list scrolls repaints its rows.
                    paintedRows: true
                    fallbackText: ayahText.text
                    markedWords: entryItem.shown.marks
                    markedColor: entryItem.accent
                    fallback: typedAyah
                }
            }
            Component {
                id: typedAyah
                Text {
                    objectName: "corpusPlaceTypedAyah"
                    text: ayahText.text
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    horizontalAlignment: Text.AlignLeft
                    lineHeightMode: Text.FixedHeight
                    lineHeight: Math.round(17 * 1.9)
                    font: AppTextStyles.quranText(17).font
                    color: AppColors.textPrimary
                }
            }
        }
    }
}
