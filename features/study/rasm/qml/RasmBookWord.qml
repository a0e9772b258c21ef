import QtQuick
import Qirfa.Theme
import Qirfa.Quran.Printed
import Qirfa.Study

// One cited word: printed at its places in the mushaf (a row, 0.22 × size apart, each labelled
// with its own part of the word), else its stored cut, else typed at 0.72 × size.
Item {
    id: root
    property string word: ""
    property string ruleId: ""
    property bool dataReady: false
    property color color: "black"
    property real size: 26
    property var here: null
    readonly property var places: dataReady ? RasmInkRules.placeNow(word, ruleId, here) : null
    readonly property var parts: RasmInkRules.wordParts(word)
    readonly property font typedFont: AppTextStyles.quranText(size * 0.72).font
    objectName: "rasmBookWord"
    implicitWidth: shown.item ? shown.item.implicitWidth : 0
    implicitHeight: size

    Loader {
        id: shown
        anchors.verticalCenter: parent.verticalCenter
        sourceComponent: root.places ? placed : unplaced
    }

    Component {
        id: placed
        Row {
            objectName: "rasmBookPlaced"
            layoutDirection: Qt.RightToLeft
            spacing: 0.22 * root.size
            Repeater {
                model: root.places
                delegate: PrintedWord {
                    required property var modelData
                    required property int index
                    readonly property string part: index < root.parts.length ? root.parts[index] : ""
                    objectName: "rasmBookPrinted"
                    surah: modelData.surah
                    ayah: modelData.ayah
                    word: modelData.word
                    dropWaw: modelData.dropWaw
                    color: root.color
                    size: root.size
                    semanticsLabel: part.length > 0 ? part : root.word
                    fallbackText: root.places.length === 1 ? root.word : part
                    fallbackFont: root.typedFont
                    fallbackLineHeight: 1.25
                }
            }
        }
    }
    Component {
        id: unplaced
        Item {
            implicitWidth: cut.hasCut ? cut.implicitWidth : typed.implicitWidth
            implicitHeight: root.size
            RasmPrintCutView {
                id: cut
                objectName: "rasmBookCut"
                visible: hasCut
                ruleId: root.ruleId
                word: root.word
                color: root.color
                width: implicitWidth
                height: root.size
                Accessible.role: Accessible.StaticText
                Accessible.name: root.word
            }
            Text {
                id: typed
                objectName: "rasmBookTyped"
                visible: !cut.hasCut
                anchors.verticalCenter: parent.verticalCenter
                text: root.word
                textFormat: Text.PlainText
                font: root.typedFont
                lineHeight: 1.25
                color: root.color
            }
        }
    }
}
