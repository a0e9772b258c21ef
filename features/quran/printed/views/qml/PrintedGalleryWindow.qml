import QtQuick
import Qirfa.Theme
import Qirfa.Quran.Printed

// The printed views' test screen alone in a window (SQ_GALLERY=printed in test mode):
// SQ_GALLERY_DARK=1 shows it in a dark palette, SQ_GALLERY_STAGE=boxes keeps every word box
// empty (the final layout before the ink arrives).
Window {
    width: 1100
    height: 1400
    visible: true
    title: "معرض الكلمات المطبوعة"
    color: AppColors.background
    Component.onCompleted: PrintedGallery.useDark(PrintedGallery.testEnvironment("SQ_GALLERY_DARK") === "1")
    PrintedGalleryScreen {
        anchors.fill: parent
        boxesOnly: PrintedGallery.testEnvironment("SQ_GALLERY_STAGE") === "boxes"
    }
}
