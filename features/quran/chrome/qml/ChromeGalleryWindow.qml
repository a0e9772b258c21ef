import QtQuick
import Qirfa.Theme
import Qirfa.Quran.Chrome

// The chrome gallery alone in a window, shown in test mode with SQ_GALLERY=chrome;
// SQ_GALLERY_PALETTE names its palette.
Window {
    width: 1100
    height: 860
    visible: true
    title: "معرض شريط القارئ"
    color: AppColors.background
    ChromeGallery {
        anchors.fill: parent
        paletteId: ReaderChromeLayout.testEnvironment("SQ_GALLERY_PALETTE") || "default_light"
    }
}
