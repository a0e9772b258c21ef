import QtQuick
import Qirfa.Theme
import Qirfa.Study
import Qirfa.StudyTools.Corpus

// A root: how often it comes, its forms as chips filtering its places (a second tap on the
// selected form clears it), and its places, one card per ayah; the bar's button saves the root.
CorpusPage {
    id: screen
    property string root
    property var jumpToPage: null
    property var reloadBookmarks: null
    readonly property alias rootState: rootState
    readonly property color rootsAccent: AppColors.chrome.tint(Qt.color("#3F7FB0"))

    objectName: "CorpusRootScreen"
    title: rootState.title
    accent: rootsAccent
    entrySource: rootState

    CorpusRootState {
        id: rootState
        root: screen.root
    }

    StudySaveButton {
        objectName: "corpusSave"
        size: 18
        color: screen.rootsAccent
        place: () => (rootState.root, rootState.place())
    }

    sections: Component {
        Column {
            width: parent ? parent.width : 0
            spacing: 10
            Text {
                objectName: "corpusRootHeader"
                visible: text.length > 0
                width: parent.width
                text: rootState.header
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignLeft
                font.family: AppTheme.current.font.family
                font.pixelSize: 14
                font.weight: 700
                color: screen.rootsAccent
            }
            Flow {
                objectName: "corpusForms"
                visible: rootState.forms.length > 0
                width: parent.width
                spacing: 6
                Repeater {
                    model: rootState.forms
                    delegate: CorpusChip {
                        required property var modelData
                        required property int index
                        objectName: "corpusForm-" + index
                        label: modelData.label
                        accent: screen.rootsAccent
                        selected: rootState.selectedForm === modelData.form
                        tapAction: () => rootState.toggleForm(modelData.form)
                    }
                }
            }
        }
    }
}
