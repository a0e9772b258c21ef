import QtQuick
import Qirfa.Theme
import Qirfa.Quran.Chrome
import Qirfa.Quran.Chrome.Marks

// The marks gallery alone in a window, shown in test mode with SQ_GALLERY=marks;
// SQ_GALLERY_PALETTE names its palette.
Window {
    width: 1180
    height: 900
    visible: true
    title: "معرض العلامات"
    color: AppColors.background
    MarksGallery {
        anchors.fill: parent
        paletteId: ReaderChromeLayout.testEnvironment("SQ_GALLERY_PALETTE") || "default_light"
    }
}
