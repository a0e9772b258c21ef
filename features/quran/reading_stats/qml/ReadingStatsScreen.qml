import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Quran.ReadingStats

// The reading statistics: one page per week, newest first (older weeks to the left), and
// the all-time card under them. It only reads the log, once, when it opens.
Rectangle {
    id: screen
    property var backAction: null
    readonly property alias stats: statsState
    readonly property alias pager: weekPager
    readonly property color green: AppColors.chrome.tint(statsState.green)
    readonly property color red: AppColors.chrome.tint(statsState.red)
    readonly property color orange: AppColors.chrome.tint(statsState.orange)

    color: AppColors.background
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    ReadingStatsScreenState { id: statsState }

    SafeAreaEdgeFades {
        anchors.fill: parent
        fadeTop: false

        ReadingStatsHeader {
            id: header
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            green: screen.green
            backAction: screen.backAction
        }
        Rectangle {
            id: divider
            anchors.top: header.bottom
            width: parent.width
            height: 1
            color: AppColors.isDark ? Qt.rgba(1, 1, 1, 0.08) : Qt.rgba(0, 0, 0, 0.06)
        }

        Item {
            id: body
            anchors.top: divider.bottom
            anchors.bottom: parent.bottom
            width: parent.width

            ReadingStatsRing {
                objectName: "loadingRing"
                anchors.centerIn: parent
                visible: statsState.loading
                color: screen.green
            }

            Column {
                objectName: "emptyState"
                anchors.centerIn: parent
                visible: statsState.empty
                spacing: 14
                FaIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    glyph: 0xE0E3
                    size: 46
                    color: Qt.rgba(AppColors.textSecondary.r, AppColors.textSecondary.g, AppColors.textSecondary.b, 0.35)
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "لا توجد بيانات قراءة بعد\nابدأ القراءة لتظهر إحصائياتك"
                    horizontalAlignment: Text.AlignHCenter
                    font.pixelSize: 14
                    lineHeight: 1.4
                    color: AppColors.textSecondary
                }
            }

            ListView {
                id: weekPager
                objectName: "weekPager"
                visible: !statsState.loading && !statsState.empty
                anchors.top: parent.top
                anchors.bottom: allTime.top
                anchors.bottomMargin: 12
                width: parent.width
                orientation: ListView.Horizontal
                snapMode: ListView.SnapOneItem
                highlightRangeMode: ListView.StrictlyEnforceRange
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                model: statsState.weekCount
                delegate: ReadingWeekPage {
                    required property int index
                    width: weekPager.width
                    height: weekPager.height
                    weekIndex: index
                    stats: statsState
                    green: screen.green
                    red: screen.red
                    orange: screen.orange
                }
            }

            ReadingAllTimeCard {
                id: allTime
                objectName: "allTimeCard"
                visible: weekPager.visible
                anchors.bottom: parent.bottom
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.margins: 16
                totalPages: statsState.totalPages
                weeks: statsState.weekCount
                streakText: statsState.currentStreakText
                bestDay: statsState.bestDayPages
                green: screen.green
            }
        }
    }
}
