import QtQuick
import Qirfa.Theme
import Qirfa.Study
import Qirfa.StudyTools.Qa

// One set's questions as cards, titled with the set. Opened at a question, it scrolls that
// card near the top; the card at the top is the reading place once a scroll rests 400 ms.
QaPage {
    id: screen
    // {id, title, count}
    property var questionSet: ({})
    // The question to open at, or null.
    property var questionId: null
    property var jumpToPage: null
    property var reloadBookmarks: null
    readonly property alias listState: listState
    readonly property alias keys: keys

    objectName: "QaListScreen"
    title: questionSet && questionSet.title ? questionSet.title : ""
    model: listState.items
    onScrollEnded: listState.scrollEnded()

    StudyItemKeys { id: keys }
    QaListState {
        id: listState
        questionSet: screen.questionSet
        questionId: screen.questionId
        list: screen.list
        keys: keys
        topInset: screen.appBarHeight
    }

    delegate: QaCard {
        required property var modelData
        x: screen.pad
        width: screen.lane
        item: modelData
        textScale: 1
        questionSet: screen.questionSet
        onAnswer: () => listState.answered(modelData)
        Component.onCompleted: keys.attach(modelData.id, this)
    }
}
