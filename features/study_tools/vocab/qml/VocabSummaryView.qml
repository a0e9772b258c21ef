import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Quran.WordStudy
import Qirfa.StudyTools.Vocab

// The round's end: the score, its words on their pages (golden the known ones, ringed the
// missed ones), the missed words with their meanings, then a review of those or another round.
Flickable {
    id: view
    property VocabRoundState round: null
    property var closeAction: null
    readonly property var s: round ? round.summary : ({})
    readonly property var missed: s.missed || []
    readonly property var pages: s.pages || []
    readonly property color wrongColour: AppColors.chrome.tint(Qt.color("#C4553D"))
    readonly property real pageHeight: Math.max(220, Math.min(520, height * (missed.length > 0 ? 0.56 : 0.72)))

    objectName: "vocabSummary"
    contentWidth: width
    contentHeight: body.implicitHeight
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

    component PageCard: VocabPaper {
        id: card
        required property var modelData
        objectName: "vocabSummaryPage" + modelData.page
        palette: view.round ? view.round.palette : undefined
        padX: 8
        padY: 8
        width: view.pageHeight * modelData.aspect + 16
        height: view.pageHeight + 16
        VocabInk {
            objectName: "vocabSummaryInk"
            width: view.pageHeight * card.modelData.aspect
            height: view.pageHeight
            maxHeight: view.pageHeight
            drawWidth: width
            wordIndex: card.modelData.index
            crop: card.modelData.crop
            palette: card.palette
            dim: 0.25
            golden: card.modelData.golden
            tints: card.modelData.missed.map(w => ({ word: w, color: view.wrongColour }))
            rings: card.modelData.missed.map(w => ({ word: w, color: view.wrongColour }))
        }
    }

    Column {
        id: body
        width: view.width
        spacing: 12
        topPadding: 12
        bottomPadding: 24

        VocabText {
            objectName: "vocabScore"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: view.s.score || ""
            font.pixelSize: 30
            font.weight: Font.ExtraBold
            lineHeight: 1.2
        }
        VocabText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "الكلمات على صفحتها: الذهبية عرفتها، والمطوّقة تحتاج نظرة أخرى"
            color: AppColors.textSecondary
            font.pixelSize: 13
        }
        Loader {
            width: parent.width
            sourceComponent: view.pages.length === 1 ? onePage : severalPages
        }
        Component {
            id: onePage
            Item {
                width: parent ? parent.width : 0
                height: view.pageHeight + 16
                PageCard {
                    anchors.horizontalCenter: parent.horizontalCenter
                    modelData: view.pages[0]
                }
            }
        }
        Component {
            id: severalPages
            // Few pages (a round holds ten words at most): all made at once, the first at the
            // start (right) edge.
            Flickable {
                id: strip
                objectName: "vocabSummaryPages"
                width: parent ? parent.width : 0
                height: view.pageHeight + 16
                contentWidth: Math.max(width, cards.width + 32)
                contentHeight: height
                flickableDirection: Flickable.HorizontalFlick
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                Component.onCompleted: contentX = contentWidth - width
                Row {
                    id: cards
                    x: strip.contentWidth - width - 16
                    spacing: 10
                    Repeater {
                        model: view.pages
                        delegate: PageCard {}
                    }
                }
            }
        }

        VocabText {
            width: parent.width
            visible: view.missed.length > 0
            text: "ما أخطأت"
            font.pixelSize: 17
            font.weight: Font.ExtraBold
        }
        Repeater {
            model: view.missed
            delegate: Rectangle {
                id: row
                required property var modelData
                required property int index
                objectName: "vocabMissed" + index
                width: body.width
                height: Math.max(72, words.implicitHeight + 20)
                radius: 16
                color: AppColors.card
                border.color: AppColors.border
                border.width: 1
                Rectangle {
                    id: wordBox
                    anchors.left: parent.left
                    anchors.leftMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    width: 96
                    height: 52
                    radius: 10
                    color: view.round ? view.round.palette.paper : AppColors.card
                    Accessible.role: Accessible.Graphic
                    Accessible.name: row.modelData.name
                    PrintedWordPainter {
                        anchors.fill: parent
                        anchors.margins: 6
                        wordIndex: row.modelData.index
                        words: row.modelData.words
                        color: view.round ? view.round.palette.ink : AppColors.textPrimary
                    }
                }
                Column {
                    id: words
                    anchors.left: wordBox.right
                    anchors.leftMargin: 12
                    anchors.right: cross.left
                    anchors.rightMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    VocabText {
                        width: parent.width
                        text: row.modelData.meaning
                        font.weight: Font.Bold
                        lineHeight: 1.3
                    }
                    VocabText {
                        width: parent.width
                        text: row.modelData.ayahRef
                        color: AppColors.textSecondary
                        font.pixelSize: 13
                        lineHeight: 1.2
                    }
                }
                Rectangle {
                    id: cross
                    anchors.right: parent.right
                    anchors.rightMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                    width: 26
                    height: 26
                    radius: 13
                    color: "transparent"
                    border.color: view.wrongColour
                    border.width: 1.4
                    FaIcon {
                        anchors.centerIn: parent
                        glyph: 0xF00D
                        size: 12
                        color: view.wrongColour
                    }
                }
            }
        }
        VocabText {
            width: parent.width
            visible: view.missed.length > 0
            horizontalAlignment: Text.AlignHCenter
            text: view.round ? view.round.sourceNote : ""
            color: AppColors.textMuted
            font.pixelSize: 11
        }
        Item { width: 1; height: 4 }
        VocabButton {
            objectName: "vocabPrimary"
            width: parent.width
            primary: true
            glyph: 0xF0E2
            label: view.s.primary || ""
            tapAction: () => view.round.primary()
        }
        VocabButton {
            objectName: "vocabSecondary"
            width: parent.width
            label: view.s.secondary || ""
            tapAction: () => view.round.secondary()
        }
    }
}
