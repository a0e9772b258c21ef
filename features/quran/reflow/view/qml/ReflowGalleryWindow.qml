import QtQuick
import Qirfa.Theme
import Qirfa.Quran.Reflow

// The reflow test screen alone in a window (SQ_GALLERY=reflow in test mode): SQ_GALLERY_SURAH,
// SQ_GALLERY_PAGE (the rows from that page's first one on; without a surah, the page's last
// surah), SQ_GALLERY_ZOOM (1.6 by default), SQ_GALLERY_STAGE (plain, boxes or inplace) and
// SQ_GALLERY_DARK=1.
Window {
    readonly property bool dark: ReflowGallery.testEnvironment("SQ_GALLERY_DARK") === "1"
    width: 900
    height: 1300
    visible: true
    title: "معرض القراءة بالأسطر الكبيرة"
    color: AppColors.background
    Component.onCompleted: ReflowGallery.useDark(dark)
    ReflowGalleryScreen {
        anchors.fill: parent
        surah: Number(ReflowGallery.testEnvironment("SQ_GALLERY_SURAH")) || 0
        page: Number(ReflowGallery.testEnvironment("SQ_GALLERY_PAGE")) || 0
        zoom: Number(ReflowGallery.testEnvironment("SQ_GALLERY_ZOOM")) || 1.6
        stage: ReflowGallery.testEnvironment("SQ_GALLERY_STAGE") || "plain"
        dark: parent.dark
    }
}
