import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Quran.Menu

// The reader's menu alone in a window, shown in test mode with SQ_GALLERY=menu: a bar with the
// menu button at its right end, the panel opened under it at once. SQ_GALLERY_DARK=1 shows it
// dark; SQ_GALLERY_MENU=content opens the "محتوى" submenu. A chosen id is written under the bar.
Window {
    id: window
    width: 1000
    height: 820
    visible: true
    title: "قائمة القارئ"
    color: AppColors.background

    property string lastChosen: ""
    readonly property bool dark: ReaderMenu.testEnvironment("SQ_GALLERY_DARK") === "1"

    Component.onCompleted: {
        ReaderMenu.useGalleryPalette(dark)
        Qt.callLater(openMenu)
    }

    function openMenu() {
        button.openPanel()
        if (ReaderMenu.testEnvironment("SQ_GALLERY_MENU") === "content") {
            const route = KitWindow.topRoute()
            if (route) {
                for (const entry of route.sections[1].items) {
                    if (entry.id === "content")
                        route.tapped(entry)
                }
            }
        }
    }

    ReaderMenuGallery {
        id: gallery
        anchors.fill: parent
        onChosen: id => window.lastChosen = id
    }
    readonly property alias button: gallery.button
}
