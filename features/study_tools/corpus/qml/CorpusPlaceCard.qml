import QtQuick
import Qirfa.Theme
import Qirfa.Quran.Printed
import Qirfa.StudyTools.Corpus

// One entry of a corpus places list: the card of a run of places in one ayah (the surah and
// ayah, the run's words, marked in the printed page's own words when they map, and the
// printed ayah with them in the accent), or nothing for the other places of the run. A tap
// opens the mushaf at the ayah.
Item {
    id: entryItem
    property var entry: ({})
    property color accent: AppColors.accent
    property CorpusPlacesState places: null
    property bool printedAyah: true
    readonly property bool isCard: entry.card === true
    readonly property var marks: isCard ? entry.marks : []
    // How many marked words show their printed ink; until all do, the typed words line
    // stands in for the row (one line laid out, rather than the run's words behind each word).
    property int printedMarks: 0
    readonly property bool marksPrinted: marks.length > 0 && printedMarks >= marks.length
    function countPrintedMarks() {
        let n = 0
        for (let i = 0; i < marksRepeater.count; ++i) {
            const item = marksRepeater.itemAt(i)
            if (item && item.inked)
                ++n
        }
        printedMarks = n
    }
    readonly property string typedAyah: ayahText.text

    objectName: isCard ? "corpusPlaceCard" : "corpusPlaceRun"

    CorpusAyahText {
        id: ayahText
        places: entryItem.places
        entry: entryItem.entry
    }
    height: isCard ? card.height + 8 : 0
    visible: isCard

    Rectangle {
        id: card
        visible: entryItem.isCard
        width: parent.width
        height: visible ? body.implicitHeight + 28 : 0
        radius: 20
        color: AppColors.card
        Accessible.role: Accessible.Button
        Accessible.name: header.text + "، " + (entryItem.isCard ? entryItem.entry.words : "")
        Accessible.onPressAction: open()
        function open() { entryItem.places.open(entryItem.entry.surah, entryItem.entry.ayah) }

        Column {
            id: body
            x: 14
            y: 14
            width: parent.width - 28
            spacing: 6
            Row {
                width: parent.width
                spacing: 8
                Text {
                    id: header
                    objectName: "corpusPlaceHeader"
                    anchors.verticalCenter: parent.verticalCenter
                    text: entryItem.isCard && entryItem.places
                        ? (entryItem.places.revision, entryItem.places.header(entryItem.entry.surah, entryItem.entry.ayah)) : ""
                    font.family: AppTheme.current.font.family
                    font.pixelSize: 12
                    font.weight: 800
                    color: entryItem.accent
                }
                Item {
                    id: wordsBox
                    width: parent.width - header.width - chevron.width - 16
                    height: Math.max(typedWords.implicitHeight, printedWords.height)
                    clip: true
                    Text {
                        id: typedWords
                        objectName: "corpusPlaceWords"
                        visible: !entryItem.marksPrinted
                        width: parent.width
                        anchors.verticalCenter: parent.verticalCenter
                        // Left empty while hidden: a text is laid out whether it shows or not.
                        text: entryItem.isCard && visible ? entryItem.entry.words : ""
                        textFormat: Text.PlainText
                        elide: Text.ElideLeft
                        maximumLineCount: 1
                        font: AppTextStyles.quranText(15).font
                        color: entryItem.accent
                    }
                    Row {
                        id: printedWords
                        objectName: "corpusPlaceMarkedWords"
                        visible: entryItem.marksPrinted
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 4
                        Repeater {
                            id: marksRepeater
                            model: entryItem.marks
                            onItemAdded: entryItem.countPrintedMarks()
                            onItemRemoved: entryItem.countPrintedMarks()
                            delegate: Row {
                                required property int modelData
                                required property int index
                                readonly property bool inked: !markedWord.fallbackShown
                                onInkedChanged: entryItem.countPrintedMarks()
                                spacing: 4
                                Text {
                                    visible: index > 0
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: "·"
                                    font.pixelSize: 15
                                    color: entryItem.accent
                                }
                                PrintedWord {
                                    id: markedWord
                                    objectName: "corpusMarkedWord"
                                    surah: entryItem.entry.surah
                                    ayah: entryItem.entry.ayah
                                    word: modelData
                                    size: 24
                                    color: entryItem.accent
                                    fallbackText: ""
                                    semanticsLabel: entryItem.entry.words
                                }
                            }
                        }
                    }
                }
                Text {
                    id: chevron
                    anchors.verticalCenter: parent.verticalCenter
                    text: "\u2039"
                    font.pixelSize: 16
                    color: AppColors.textSecondary
                }
            }
            Loader {
                width: parent.width
                sourceComponent: entryItem.printedAyah ? printedAyah : typedAyah
            }
        }
        TapHandler { onTapped: card.open() }
        Component {
            id: printedAyah
            PrintedAyah {
                objectName: "corpusPlaceAyah"
                surah: entryItem.isCard ? entryItem.entry.surah : 1
                ayah: entryItem.isCard ? entryItem.entry.ayah : 1
                size: 30
                color: AppColors.textPrimary
                surface: AppColors.card
                alignment: 0
                fallbackText: entryItem.typedAyah
                wordColor: word => entryItem.marks.indexOf(word) >= 0 ? entryItem.accent : null
                fallback: typedAyah
            }
        }
        Component {
            id: typedAyah
            Text {
                objectName: "corpusPlaceTypedAyah"
                text: entryItem.typedAyah
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignLeft
                lineHeight: 1.9
                font: AppTextStyles.quranText(17).font
                color: AppColors.textPrimary
            }
        }
    }
}
