import QtQuick
import Qirfa.Theme
import Qirfa.QuranShell

// The shell alone in a window, shown in test mode with SQ_GALLERY=shell until the root view
// opens it from its routes. SQ_GALLERY_TAB selects a tab (0..4), SQ_GALLERY_BROWSE the
// sidebar browser's mode (0..3), SQ_GALLERY_DARK=1 a dark palette, SQ_GALLERY_BARS=hidden has
// the reader hide its bars, SQ_GALLERY_QUEUE=<first>-<last> plays those surahs as a queue.
Window {
    width: 1280
    height: 860
    visible: true
    title: "مصحف الصدفية"
    color: AppColors.background

    QuranShellScreen {
        id: shell
        anchors.fill: parent
        Component.onCompleted: {
            if (ShellGallery.testEnvironment("SQ_GALLERY_DARK") === "1")
                ShellGallery.useDark(true)
            const tab = ShellGallery.testEnvironment("SQ_GALLERY_TAB")
            if (tab.length > 0)
                shell.shellModel.applyPageIndex(parseInt(tab))
            const browse = ShellGallery.testEnvironment("SQ_GALLERY_BROWSE")
            if (browse.length > 0)
                shell.shellModel.browseMode = parseInt(browse)
            ShellGallery.startTestQueue()
        }
    }
    // The reader settles its bars after its first page; hide them once it has.
    Timer {
        interval: 300
        running: ShellGallery.testEnvironment("SQ_GALLERY_BARS") === "hidden"
        onTriggered: shell.tabViews[0].state.hideControls()
    }
}
