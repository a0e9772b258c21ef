import QtQuick
import Qirfa.Theme
import Qirfa.Study
import Qirfa.StudyTools.Corpus

// A proper name: its description and how often it comes, then its places; the bar's button
// saves the name.
CorpusPage {
    id: screen
    property var name: ({})
    property var jumpToPage: null
    property var reloadBookmarks: null
    readonly property alias nameState: nameState
    readonly property color namesAccent: AppColors.chrome.tint(Qt.color("#9B6B3F"))

    objectName: "CorpusNamePlacesScreen"
    title: name.name || ""
    accent: namesAccent
    entrySource: nameState

    CorpusNamePlacesState {
        id: nameState
        name: screen.name
    }

    StudySaveButton {
        objectName: "corpusSave"
        size: 18
        color: screen.namesAccent
        place: () => (nameState.name, nameState.place())
    }

    sections: Component {
        Text {
            objectName: "corpusNameHeader"
            width: parent ? parent.width : 0
            text: nameState.header
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignLeft
            font.family: AppTheme.current.font.family
            font.pixelSize: 14
            font.weight: 700
            color: screen.namesAccent
        }
    }
}
