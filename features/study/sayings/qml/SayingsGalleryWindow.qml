import QtQuick
import Qirfa.Theme
import Qirfa.Study

// The sayings views alone in a window, 420 wide like the tray's cards (SQ_GALLERY=sayings):
// the download panel in the state SQ_GALLERY_STATE names over a pack that stands still, or an
// ayah's sayings from the downloaded pack.
Window {
    id: window
    width: 420
    height: 760
    visible: true
    title: "التفسير بالمأثور"
    color: AppColors.background
    readonly property alias gallery: gallery
    readonly property Item shown: loader.item
    readonly property color tint: AppColors.chrome.tint(Qt.color("#9C6B30"))

    SayingsGallery {
        id: gallery
        Component.onCompleted: load()
    }
    // The pack as the panel reads it, held in the gallery's state.
    QtObject {
        id: stillPack
        property real progress: gallery.progress
        property bool failed: gallery.state === "failed"
        property bool sample: gallery.sample
        function info(done) { done({ version: 1, file: "sayings_v1.db.br", bytes: 3145728 }) }
        function download() {}
        function remove() {}
    }
    Flickable {
        anchors.fill: parent
        contentHeight: loader.height
        Loader {
            id: loader
            width: window.width
            active: gallery.ready
            sourceComponent: gallery.state === "list" ? list : panel
        }
    }
    Component {
        id: panel
        SayingsDownloadPanel {
            pack: stillPack
            accent: window.tint
        }
    }
    Component {
        id: list
        SayingsList {
            sections: gallery.sections
            pack: stillPack
            accent: window.tint
        }
    }
}
