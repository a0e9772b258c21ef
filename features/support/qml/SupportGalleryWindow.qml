import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Support

// The support chat alone in a window, shown in test mode with SQ_GALLERY=support: the
// application's chat page over the in-process sample service, seeded with the state
// SQ_GALLERY_SUPPORT names.
Window {
    id: window
    width: 480
    height: 860
    visible: true
    title: "تواصل معنا"
    color: AppColors.background

    SupportGallery {
        id: gallery
        Component.onCompleted: start()
    }

    StackView {
        id: stack
        anchors.fill: parent
    }
    Component {
        id: pageComponent
        SupportChatPage { controller: gallery.controller }
    }
    Connections {
        target: gallery
        function onReadyChanged() {
            if (!gallery.ready || stack.depth !== 0)
                return
            const page = stack.push(pageComponent, {}, StackView.Immediate)
            if (gallery.composerFiles.length > 0)
                page.composer.drafts.attachFiles(gallery.composerFiles)
            if (gallery.composerRecording)
                page.composer.drafts.startRecording()
        }
    }
}
