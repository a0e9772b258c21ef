import QtQuick
import Qirfa.Theme
import Qirfa.Support

// The support controller's test screen, shown in test mode with SQ_GALLERY=support_console:
// the real controller over the sync service SQ_SYNC_SERVER names.
Window {
    width: 900
    height: 900
    visible: true
    title: "الدعم"
    color: AppColors.background

    SupportConsoleGallery {
        id: gallery
        Component.onCompleted: start()
    }

    SupportConsole {
        anchors.fill: parent
        controller: gallery.controller
        attachPath: gallery.attachPath
        failure: gallery.failure
    }
}
