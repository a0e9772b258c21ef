import QtQuick
import Qirfa.Theme
import Qirfa.Support

// The release notes' sheet alone over a plain window, shown in test mode with
// SQ_GALLERY=notices: the view SQ_GALLERY_NOTICE names, in the application's chrome.
Window {
    id: window
    width: 480
    height: 860
    visible: true
    title: "ما الجديد"
    color: AppColors.background

    Item {
        id: home
        anchors.fill: parent
        LayoutMirroring.enabled: true
        LayoutMirroring.childrenInherit: true
    }
    WhatsNewGallery {
        id: gallery
    }
    Timer {
        interval: 50
        running: true
        onTriggered: gallery.show(home)
    }
}
