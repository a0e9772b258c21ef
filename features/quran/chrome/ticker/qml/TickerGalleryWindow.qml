import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Settings
import Qirfa.Registry
import Qirfa.Quran.Ticker

// The ticker's test screen, shown in test mode with SQ_GALLERY=ticker (SQ_GALLERY_THEME sets
// the theme mode): the ticker over a paper page, its jumps going to the registered reader
// controller.
ApplicationWindow {
    width: 480
    height: 760
    visible: true
    title: "شريط الصفحات"
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true
    color: AppTheme.current.scaffoldBackground

    MushafTheme {
        anchors.fill: parent
        TickerGallery {
            anchors.fill: parent
            controller: Services.find("QuranController")
        }
    }
}
