import QtQuick
import Qirfa.Theme
import Qirfa.Numerals
import Qirfa.Quran.Ticker

// Stand-in for the reader's top and bottom bars: the page's surah and juz at the top, the
// page ticker at the bottom, shown with the bars and faded in 160 ms.
Item {
    id: root
    property var controller: null
    property bool shown: true
    property var pagerPosition: null
    signal jumpRequested(int page)

    // Placed as drawn: the surah name at the right, where an Arabic line starts.
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true
    opacity: shown ? 1 : 0
    visible: opacity > 0
    Behavior on opacity { NumberAnimation { duration: 160; easing.type: shown ? Easing.OutCubic : Easing.InCubic } }

    Rectangle {
        id: top
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 44
        color: AppColors.card
        opacity: 0.94
        Text {
            anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
            text: root.controller ? root.controller.surahName : ""
            textFormat: Text.PlainText
            font: AppTextStyles.bookText(16, 1.4).font
            color: AppColors.textPrimary
        }
        Text {
            anchors { left: parent.left; leftMargin: 16; verticalCenter: parent.verticalCenter }
            visible: root.controller && root.controller.currentJuz > 0
            text: root.controller ? Numerals.format("الجزء " + root.controller.currentJuz) : ""
            textFormat: Text.PlainText
            font: AppTextStyles.bookText(14, 1.4).font
            color: AppColors.textSecondary
        }
    }
    Rectangle {
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 52
        color: AppColors.card
        opacity: 0.94
    }
    TickerLaneScope {
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; leftMargin: 16; rightMargin: 16 }
        height: 52
        insetTop: 4
        insetBottom: 4
        MushafPageTicker {
            anchors.centerIn: parent
            width: Math.min(parent.width, 300)
            page: root.controller ? root.controller.currentPage : 1
            surahName: root.controller ? root.controller.surahName : ""
            pagerPosition: root.pagerPosition
            // Hidden bars take the ticker's panel and cue with them.
            routeCurrent: root.shown
            onJumpRequested: page => root.jumpRequested(page)
        }
    }
}
