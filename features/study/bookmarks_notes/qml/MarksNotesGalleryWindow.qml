import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Study

// The marks screens alone in a window (SQ_GALLERY=marks_notes): SQ_GALLERY_VIEW "list" and
// "empty" show the notes screen, "sheet" the mark sheet of 2:255 open over it, "export" its
// export menu, "pages" the saved pages screen.
Window {
    id: window
    width: 1280
    height: 860
    visible: true
    title: "العلامات والملاحظات"
    color: AppColors.background

    NotesScreen {
        id: screen
        anchors.fill: parent
        visible: MarksNotesGalleryView.view !== "pages"
    }
    Loader {
        anchors.fill: parent
        active: MarksNotesGalleryView.view === "pages"
        sourceComponent: BookmarksScreen {}
    }
    Timer {
        running: MarksNotesGalleryView.view === "export"
        interval: 1200
        onTriggered: screen.marks.state.exportMarks(screen.marks.exportButton)
    }

    Timer {
        running: MarksNotesGalleryView.view === "sheet"
        interval: 400
        onTriggered: MarkSheet.show(screen, {
            surah: 2, ayah: 255, title: "سورة البقرة · الآية ٢٥٥", text: "",
            mark: { colour: 1, note: "ملاحظة تجريبية" }
        })
    }
}
