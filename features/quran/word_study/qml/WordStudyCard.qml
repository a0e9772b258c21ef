import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Books
import Qirfa.Quran.WordStudy
import Qirfa.Study as StudyViews

// The word study card: the header, the printed word box with its neighbour steps and
// position, the listen row (only with its actions), the facts (a spinner until they are
// read) and the report link (only with its action). Reads right to left.
Item {
    id: card
    property var wordIndex: null
    property var words: []
    property int wordNumber: 1
    property int ayahWordCount: 1
    property color inkColour: "#1f1b14"
    property color paperColour: "#fbf7ee"
    property bool dark: false
    // Actions; null when absent.
    property var back: null
    property var close: null
    property var previousAction: null
    property var nextAction: null
    property var listenWordAction: null
    property var reciteFromHereAction: null
    property var talqinAction: null
    property var reportAction: null
    property var openAyahAction: null
    // (screen name, properties): opens a study screen over the reader ("CorpusRootScreen"
    // {root}, "NahwChapterScreen" {chapterId}); without it a placeholder page stands in.
    property var openStudyScreenAction: null

    readonly property alias study: cardState
    readonly property alias body: body
    // The page the card pushed (a placeholder of a study screen), or null.
    property var openedPage: null

    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    WordStudyCardState {
        id: cardState
        wordIndex: card.wordIndex
        words: card.words
        wordNumber: card.wordNumber
        ayahWordCount: card.ayahWordCount
        onOpenAyahRequested: (surah, ayah) => { if (card.openAyahAction) card.openAyahAction(surah, ayah) }
        onOpenRootRequested: root => {
            if (card.openStudyScreenAction)
                card.openStudyScreenAction("CorpusRootScreen", {root: root})
            else
                card.push("CorpusRootScreen", "الجذر «" + root + "»")
        }
        onOpenChapterRequested: chapter => {
            if (card.openStudyScreenAction)
                card.openStudyScreenAction("NahwChapterScreen", {chapterId: Number(chapter)})
            else
                card.push("NahwChapterScreen", "باب " + chapter)
        }
        onBookPageRequested: page => BookScreens.openBookPage(card, page)
        onTanzilRequested: group => StudyViews.TanzilGroupSheet.show(card, group.record, { surah: group.surah, ayah: group.ayah },
                                                                     (surah, ayah) => { if (card.openAyahAction) card.openAyahAction(surah, ayah) })
    }

    function push(kind, title) {
        openedPage = pageComponent.createObject(card, {kind: kind, title: title})
    }

    Component {
        id: pageComponent
        WordStudyPlaceholderPage {
            anchors.fill: parent
            z: 10
            onDismissed: { card.openedPage = null; destroy() }
        }
    }

    WordStudyHeader {
        id: header
        anchors.top: parent.top
        width: parent.width
        title: cardState.title
        back: card.back
        close: card.close
        cardState: cardState
    }

    Flickable {
        id: body
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        contentHeight: bodyColumn.implicitHeight + 24
        boundsBehavior: Flickable.DragAndOvershootBounds

        Column {
            id: bodyColumn
            x: 12
            y: 10
            width: body.width - 24
            spacing: 0

            WordStudyWordBox {
                width: parent.width
                cardState: cardState
                wordIndex: card.wordIndex
                words: card.words
                inkColour: card.inkColour
                paperColour: card.paperColour
                dark: card.dark
                previousAction: card.previousAction
                nextAction: card.nextAction
            }
            Item { width: 1; height: 10; visible: card.listenWordAction !== null }
            WordStudyListenRow {
                width: parent.width
                visible: card.listenWordAction !== null
                cardState: cardState
                single: cardState.single
                listenWordAction: card.listenWordAction
                reciteFromHereAction: card.reciteFromHereAction
                talqinAction: card.talqinAction
            }
            Item { width: 1; height: 10 }
            WordStudyFacts {
                width: parent.width
                cardState: cardState
                dark: card.dark
            }
            Item { width: 1; height: 14; visible: card.reportAction !== null }
            Item {
                objectName: "report-link"
                visible: card.reportAction !== null
                width: parent.width
                height: reportRow.implicitHeight + 24
                Accessible.role: Accessible.Button
                Accessible.name: "التلوين لا يطابق الكلمة؟ أخبرنا"
                Row {
                    id: reportRow
                    anchors.centerIn: parent
                    spacing: 6
                    FaIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        glyph: 0xF024
                        regular: true
                        size: 11
                        color: Qt.alpha(AppColors.textSecondary, 0.8)
                    }
                    Text {
                        text: "التلوين لا يطابق الكلمة؟"
                        font.pixelSize: 13
                        font.weight: Font.Bold
                        color: AppColors.textSecondary
                    }
                }
                TapHandler {
                    onTapped: { cardState.selectionClick(); if (card.reportAction) card.reportAction() }
                }
            }
        }
    }
}
