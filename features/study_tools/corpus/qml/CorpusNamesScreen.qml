import QtQuick
import Qirfa.Theme
import Qirfa.Study
import Qirfa.StudyTools.Corpus

// "أعلام القرآن": the last name to go on from, the proper names as tiles, one-word names in
// the printed page's own word; a tile opens the name's places.
CorpusPage {
    id: screen
    property var jumpToPage: null
    property var reloadBookmarks: null
    readonly property alias namesState: namesState

    objectName: "CorpusNamesScreen"
    title: "أعلام القرآن"
    accent: AppColors.chrome.tint(Qt.color("#9B6B3F"))

    CorpusNamesState { id: namesState }

    sections: Component {
        Column {
            width: parent ? parent.width : 0
            StudyResumeBanner {
                width: parent.width
                tool: "names"
            }
            CorpusIntro { text: "الأسماء الأعلام الواردة في المصحف: الأنبياء والأقوام والأماكن، ومواضع ورودها." }
            CorpusGrid {
                objectName: "corpusNames"
                width: parent.width
                maxTileWidth: 200
                tileHeight: 82
                Repeater {
                    model: namesState.names
                    delegate: CorpusTile {
                        required property var modelData
                        objectName: "corpusName-" + modelData.id
                        width: parent.tileWidth
                        height: parent.tileHeight
                        title: modelData.name
                        subtitle: modelData.subtitle
                        quranFont: true
                        name: modelData
                        tapAction: () => namesState.openName(modelData, screen)
                    }
                }
            }
        }
    }
}
