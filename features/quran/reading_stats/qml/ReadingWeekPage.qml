import QtQuick
import Qirfa.Theme
import Qirfa.Quran.ReadingStats

// One week's page: the page dots, the week card (range, change badge, average, chart) and
// the summary row. It asks for its week and the older one (for the change) when it is built.
Item {
    id: page
    property int weekIndex: 0
    property ReadingStatsScreenState stats
    property color green
    property color red
    property color orange
    property var week: ({})
    readonly property alias chart: weekChart

    function refresh() { week = stats.week(weekIndex) }

    Component.onCompleted: {
        refresh()
        stats.requestWeek(weekIndex)
        stats.requestWeek(weekIndex + 1)
    }
    Connections {
        target: page.stats
        function onWeekChanged(index) {
            if (index === page.weekIndex)
                page.refresh()
        }
    }

    ReadingStatsRing {
        objectName: "weekRing"
        anchors.centerIn: parent
        visible: !page.week.loaded
        color: page.green
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        visible: page.week.loaded === true
        contentHeight: content.height + 24
        boundsBehavior: Flickable.DragAndOvershootBounds
        clip: true

        Column {
            id: content
            x: 16
            y: 12
            width: scroller.width - 32
            spacing: 12

            Row {
                objectName: "weekDots"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: (page.week.dotCount || 0) > 0
                spacing: 5
                Repeater {
                    model: page.week.dotCount || 0
                    delegate: Rectangle {
                        required property int index
                        readonly property bool wide: index === page.week.wideDot
                        width: wide ? 16 : 6
                        height: 6
                        radius: 3
                        color: wide ? page.green
                                    : Qt.rgba(AppColors.textSecondary.r, AppColors.textSecondary.g, AppColors.textSecondary.b, 0.3)
                    }
                }
            }

            Rectangle {
                width: parent.width
                height: cardColumn.height + 32
                radius: 18
                color: AppColors.card

                Column {
                    id: cardColumn
                    x: 16
                    y: 16
                    width: parent.width - 32
                    spacing: 8

                    Item {
                        width: parent.width
                        height: Math.max(range.height, badge.height)
                        Text {
                            id: range
                            objectName: "weekRange"
                            anchors.left: parent.left
                            anchors.verticalCenter: parent.verticalCenter
                            text: page.week.range || ""
                            font.pixelSize: 13
                            font.weight: Font.DemiBold
                            color: AppColors.textSecondary
                        }
                        ReadingChangeBadge {
                            id: badge
                            objectName: "changeBadge"
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            visible: page.week.changeShown === true
                            text: page.week.changeText || ""
                            color: (page.week.change || 0) >= 0 ? page.green : page.red
                        }
                    }

                    Item {
                        width: parent.width
                        height: average.height
                        Text {
                            id: average
                            objectName: "weekAverage"
                            anchors.left: parent.left
                            text: page.week.averageText || "0.0"
                            font.pixelSize: 28
                            font.weight: Font.Black
                            color: page.green
                        }
                        Text {
                            anchors.left: average.right
                            anchors.leftMargin: 6
                            anchors.baseline: average.baseline
                            text: "صفحة / يوم"
                            font.pixelSize: 12
                            color: AppColors.textSecondary
                        }
                    }

                    Text {
                        objectName: "weekError"
                        visible: page.week.failed === true
                        text: "تعذّر تحميل هذا الأسبوع"
                        font.pixelSize: 11
                        color: page.red
                    }

                    ReadingWeekChart {
                        id: weekChart
                        objectName: "weekChart"
                        LayoutMirroring.enabled: false
                        width: parent.width
                        height: 190
                        days: page.week.days || []
                        average: page.week.average || 0
                        chartTop: page.week.top || 1
                        barColor: page.green
                        textColor: AppColors.textPrimary
                        secondaryColor: AppColors.textSecondary
                    }
                }
            }

            ReadingWeekSummaryRow {
                objectName: "summaryRow"
                width: parent.width
                total: page.week.total || 0
                activeDays: page.week.activeDays || 0
                best: page.week.best || 0
                streak: page.week.streak || 0
                streakText: page.week.streakText || "0"
                green: page.green
                orange: page.orange
            }
        }
    }
}
