import QtQuick
import Qirfa.Theme
import Qirfa.Quran.Index

// The index alone in a window over the real controller, shown in test mode with
// SQ_GALLERY=index; SQ_GALLERY_TAB names its tab (0..4), SQ_GALLERY_DARK=1 the dark theme.
Window {
    id: window
    width: 700
    height: 900
    visible: true
    title: "فهرس القرآن"
    color: AppColors.background
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true
    Component.onCompleted: {
        IndexGallery.applyTheme()
        IndexGallery.prepare()
    }
    Loader {
        anchors.fill: parent
        active: IndexGallery.ready
        sourceComponent: SurahListScreen {
            initialFahrasTab: Number(IndexGallery.environment("SQ_GALLERY_TAB") || "0")
        }
    }
}
