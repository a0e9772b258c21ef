import QtQuick
import Qirfa.Theme
import Qirfa.Study
import Qirfa.StudyTools.Corpus

// "جذور القرآن": the last root to go on from, the roots' initial letters as chips, the
// selected letter's roots as tiles; a tile opens its root.
CorpusPage {
    id: screen
    // Given by the reader's menu to every screen it opens; not used here.
    property var jumpToPage: null
    property var reloadBookmarks: null
    readonly property alias rootsState: rootsState
    readonly property color rootsAccent: AppColors.chrome.tint(Qt.color("#3F7FB0"))

    objectName: "CorpusRootsScreen"
    title: "جذور القرآن"
    accent: rootsAccent

    CorpusRootsState { id: rootsState }

    sections: Component {
        Column {
            width: parent ? parent.width : 0
            StudyResumeBanner {
                width: parent.width
                tool: "roots"
            }
            CorpusIntro { text: "معجم المواد اللغوية في القرآن: كل جذر وما تفرّع عنه من ألفاظ، ومواضع وروده." }
            Flow {
                objectName: "corpusLetters"
                width: parent.width
                spacing: 6
                Repeater {
                    model: rootsState.letters
                    delegate: CorpusChip {
                        required property string modelData
                        objectName: "corpusLetter-" + modelData
                        label: modelData
                        accent: screen.rootsAccent
                        selected: rootsState.selected === modelData
                        tapAction: () => rootsState.pick(modelData)
                    }
                }
            }
            Item { width: 1; height: 16 }
            CorpusGrid {
                objectName: "corpusRoots"
                width: parent.width
                maxTileWidth: 170
                Repeater {
                    model: rootsState.roots
                    delegate: CorpusTile {
                        required property var modelData
                        objectName: "corpusRoot-" + modelData.root
                        width: parent.tileWidth
                        height: parent.tileHeight
                        title: modelData.root
                        subtitle: modelData.count
                        tapAction: () => rootsState.openRoot(modelData.root, screen)
                    }
                }
            }
        }
    }
}
