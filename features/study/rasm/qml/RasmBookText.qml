import QtQuick
import Qirfa.Study

// A rule text with its cited words in the mushaf's ink: plain words in `font`, each cited word
// a RasmBookWord, right to left, punctuation riding on the word before it. The cited words are
// placed once the finder, the rasm data and the cut table are all loaded; until then they show
// their cut or typed text.
Flow {
    id: root
    property string text: ""
    property string ruleId: ""
    property font font
    property real lineHeight: 1
    property color textColor: "black"
    property real textOpacity: 1
    property color color: "black"
    property real wordSize: 26
    property var here: null
    readonly property var items: RasmInkRules.bookTextItems(text)
    readonly property real itemHeight: Math.max(wordSize, font.pixelSize * lineHeight)
    readonly property alias dataReady: inkState.ready

    layoutDirection: Qt.RightToLeft
    spacing: RasmInkRules.bookTextGap(font.pixelSize)

    RasmBookTextState { id: inkState }

    Repeater {
        model: root.items
        delegate: Row {
            id: cell
            required property var modelData
            // Empty while a delegate is torn down after the text changed.
            readonly property bool quran: !!modelData && modelData.quran
            readonly property string piece: modelData ? modelData.text : ""
            readonly property string trail: modelData ? modelData.trail : ""
            objectName: quran ? "rasmBookQuran" : "rasmBookPlain"
            layoutDirection: Qt.RightToLeft
            height: root.itemHeight
            Loader {
                anchors.verticalCenter: parent.verticalCenter
                sourceComponent: cell.quran ? quranPart : plainPart
            }
            Text {
                visible: cell.trail.length > 0
                anchors.verticalCenter: parent.verticalCenter
                text: cell.trail
                textFormat: Text.PlainText
                font: root.font
                color: root.textColor
                opacity: root.textOpacity
            }
            Component {
                id: plainPart
                Text {
                    text: cell.piece
                    textFormat: Text.PlainText
                    font: root.font
                    lineHeight: root.lineHeight
                    color: root.textColor
                    opacity: root.textOpacity
                }
            }
            Component {
                id: quranPart
                RasmBookWord {
                    word: cell.piece
                    ruleId: root.ruleId
                    dataReady: root.dataReady
                    color: root.color
                    size: root.wordSize
                    here: root.here
                }
            }
        }
    }
}
