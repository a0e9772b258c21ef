import QtQuick
import Qirfa.Theme
import Qirfa.Quran.WordStudy

// The printed word box: the selected words cut from the page art on the palette's paper (a
// new selection slides in from the left over 260 ms while the old one leaves the same way
// backwards), then the previous button, the position label and the next button.
Rectangle {
    id: box
    property var cardState: null
    property var wordIndex: null
    property var words: []
    property color inkColour
    property color paperColour
    property bool dark: false
    property var previousAction: null
    property var nextAction: null

    readonly property string key: words.join(",")
    readonly property alias painter: current

    color: paperColour
    radius: 18
    border.width: 1
    border.color: Qt.rgba(0xB8 / 255, 0x91 / 255, 0x2F / 255, 0.35)
    implicitHeight: 10 + 84 + 4 + 36 + 8

    Item {
        id: wordArea
        x: 8
        y: 10
        width: box.width - 16
        height: 84

        PrintedWordPainter {
            id: leaving
            width: parent.width
            height: parent.height
            opacity: 0
            color: box.inkColour
        }
        PrintedWordPainter {
            id: current
            objectName: "word-painter"
            width: parent.width
            height: parent.height
            wordIndex: box.wordIndex
            words: box.words
            color: box.inkColour
        }

        ParallelAnimation {
            id: slide
            NumberAnimation { target: current; property: "opacity"; from: 0; to: 1; duration: 260; easing.type: Easing.OutCubic }
            NumberAnimation { target: current; property: "x"; from: -0.05 * wordArea.width; to: 0; duration: 260; easing.type: Easing.OutCubic }
            NumberAnimation { target: leaving; property: "opacity"; from: 1; to: 0; duration: 260; easing.type: Easing.OutCubic }
            NumberAnimation { target: leaving; property: "x"; from: 0; to: -0.05 * wordArea.width; duration: 260; easing.type: Easing.OutCubic }
        }
        property string shownKey: ""
        property var shownIndex: null
        property var shownWords: []
        Connections {
            target: box
            function onKeyChanged() {
                if (wordArea.shownKey !== "" && wordArea.shownKey !== box.key) {
                    leaving.wordIndex = wordArea.shownIndex
                    leaving.words = wordArea.shownWords
                    slide.restart()
                }
                wordArea.shownKey = box.key
                wordArea.shownIndex = box.wordIndex
                wordArea.shownWords = box.words
            }
        }
        Component.onCompleted: {
            shownKey = box.key
            shownIndex = box.wordIndex
            shownWords = box.words
        }
    }

    Item {
        x: 8
        y: wordArea.y + wordArea.height + 4
        width: box.width - 16
        height: 36

        WordStudyRoundIcon {
            objectName: "previous-button"
            anchors.right: parent.right
            glyph: 0xF054
            label: "الكلمة السابقة"
            action: box.previousAction
            cardState: box.cardState
            glyphColour: box.dark ? "#efe9dc" : "#1f1b14"
            background: box.dark ? Qt.rgba(1, 1, 1, 0.06) : Qt.rgba(0, 0, 0, 0.06)
            LayoutMirroring.enabled: false
        }
        Text {
            objectName: "position-label"
            anchors.centerIn: parent
            text: box.cardState ? box.cardState.positionLabel : ""
            font.pixelSize: 12
            font.weight: Font.Bold
            color: box.dark ? Qt.rgba(1, 1, 1, 0.55) : Qt.rgba(0, 0, 0, 0.55)
        }
        WordStudyRoundIcon {
            objectName: "next-button"
            anchors.left: parent.left
            glyph: 0xF053
            label: "الكلمة التالية"
            action: box.nextAction
            cardState: box.cardState
            glyphColour: box.dark ? "#efe9dc" : "#1f1b14"
            background: box.dark ? Qt.rgba(1, 1, 1, 0.06) : Qt.rgba(0, 0, 0, 0.06)
            LayoutMirroring.enabled: false
        }
    }
}
