import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Study

// The feature browse screen alone (SQ_GALLERY=browse): the feature, the surah and ayah, the
// mode and the palette the environment names (BrowseGallery).
Window {
    id: window
    width: 1280
    height: 860
    visible: true
    title: gallery.title
    color: AppColors.background
    readonly property Item shown: stack.currentItem

    BrowseGallery { id: gallery }
    StackView {
        id: stack
        anchors.fill: parent
        Component.onCompleted: push(screen, gallery.surah > 0 ? { surah: gallery.surah, ayah: gallery.ayah || undefined } : {},
                                    StackView.Immediate)
    }
    Component {
        id: screen
        FeatureBrowseScreen {
            feature: gallery.feature
            title: gallery.title
            // Each list the screen opens takes the named mode.
            onAyahListChanged: if (ayahList) ayahList.listState.setReading(gallery.reading)
        }
    }
}
