import QtQuick
import Qirfa.Theme
import Qirfa.Search

// The search screen alone in a window, shown in test mode with SQ_GALLERY=search:
// SQ_GALLERY_HISTORY seeds the recent searches (comma-separated, oldest first),
// SQ_GALLERY_QUERY is typed and searched at once, SQ_GALLERY_CHIP chooses that near spelling
// once the results show, SQ_GALLERY_DARK=1 shows it in a dark palette.
Window {
    id: window
    width: 1360
    height: 980
    visible: true
    title: "مصحف الصدفية"
    color: AppColors.background

    readonly property string query: SearchGallery.testEnvironment("SQ_GALLERY_QUERY")
    readonly property string chip: SearchGallery.testEnvironment("SQ_GALLERY_CHIP")

    Component.onCompleted: {
        SearchGallery.useDark(SearchGallery.testEnvironment("SQ_GALLERY_DARK") === "1")
        SearchGallery.seedHistory()
    }

    QuranSearchScreen {
        id: screen
        anchors.fill: parent
        Component.onCompleted: {
            if (window.query !== "") {
                screen.field.text = window.query
                screen.searchState.submit(window.query)
            }
        }
    }
    Connections {
        target: screen.searchState.results
        enabled: window.chip !== ""
        function onRowsChanged() {
            const n = parseInt(window.chip)
            if (screen.searchState.results.chosenNear !== n)
                screen.searchState.results.pickNear(n)
        }
    }
}
