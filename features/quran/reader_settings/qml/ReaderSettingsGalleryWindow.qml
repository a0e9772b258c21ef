import QtQuick
import Qirfa.Theme
import Qirfa.Quran.ReaderSettings

// The reader settings sheet alone in a window, shown in test mode with
// SQ_GALLERY=reader-settings; SQ_GALLERY_DARK=1 shows it dark, SQ_GALLERY_SCROLL=end scrolls
// to its end.
Window {
    id: window
    width: 760
    height: 900
    visible: true
    title: "إعدادات القرآن"
    color: AppColors.background

    Component.onCompleted: {
        ReaderSettingsRules.useGalleryPalette(ReaderSettingsRules.testEnvironment("SQ_GALLERY_DARK") === "1")
        if (ReaderSettingsRules.testEnvironment("SQ_GALLERY_SCROLL") === "end")
            Qt.callLater(() => sheet.flickable.contentY = Math.max(0, sheet.flickable.contentHeight - sheet.flickable.height))
    }
    QuranReaderSettingsSheet {
        id: sheet
        anchors.fill: parent
    }
}
