import QtQuick
import Qirfa.Theme
import Qirfa.Quran.Shared
import Qirfa.Quran.Chrome

// The next prayer and its time; nothing without a prayer-times controller, with the pill's
// setting off or without a next prayer. A tap opens the today sheet. Only the text colour of
// the three inks is used.
ReaderChromePill {
    id: pill
    property color textColor: "transparent"
    property color fill: "transparent"
    property color stroke: "transparent"
    readonly property var palette: MushafPaletteScope.palette
    readonly property color defaultInk: ReaderChromeLayout.inkOf(palette, ReaderShared.pageOverlayIsDark(palette)).text
    readonly property alias model: pillModel

    ReaderPrayerPillModel { id: pillModel }

    text: pillModel.text
    color: textColor.a > 0 ? textColor : defaultInk
    tapAction: function () {
        ReaderChromeLayout.selectionClick()
        TodaySheet.show(pill)
    }
}
