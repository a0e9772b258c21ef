import QtQuick
import Qirfa.Theme
import Qirfa.Study

// The marks and notes screen the reader's menu opens: the marks list under the header
// "العلامات والملاحظات" (its subtitle "…" while loading, else the count of all marks); a
// card's tap closes the screen, then the reader jumps to its page.
Rectangle {
    id: screen
    // The reader's jump, given by the menu.
    property var jumpToPage: null
    readonly property alias marks: marks

    objectName: "NotesScreen"
    color: AppColors.background
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    AyahMarksView {
        id: marks
        anchors.fill: parent
        closeOnOpen: true
        bottomInset: 0
        jump: screen.jumpToPage
        header: Component {
            SavedContentScreenHeader {
                width: marks.width
                title: "العلامات والملاحظات"
                subtitle: marks.state.subtitle
            }
        }
    }
}
