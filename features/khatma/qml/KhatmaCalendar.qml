import QtQuick
import Qirfa.Theme
import Qirfa.Kit

// The folding month calendar: the header, then the month's navigation, the Sunday-first grid
// (completed, partly read, missed) and the legend.
Column {
    id: calendar
    property var detail: null
    property color accent: AppColors.accent
    property bool open: false
    readonly property color amber: "#FFB300"
    readonly property color red: "#E57373"
    spacing: 0

    function stateColor(state) {
        if (state === "completed")
            return accent
        if (state === "partial")
            return amber
        if (state === "missed")
            return red
        return "transparent"
    }

    Rectangle {
        objectName: "calendarHeader"
        width: parent.width
        height: 48
        radius: 14
        color: AppColors.surface
        border.width: 1
        border.color: AppColors.border
        Accessible.role: Accessible.Button
        Accessible.name: "التقويم"
        Row {
            anchors.left: parent.left
            anchors.leftMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            FaIcon { anchors.verticalCenter: parent.verticalCenter; glyph: 0xF133; size: 14; color: calendar.accent }
            Text { anchors.verticalCenter: parent.verticalCenter; text: "التقويم"; font.pixelSize: 14; font.bold: true; color: AppColors.textPrimary }
        }
        FaIcon {
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            glyph: calendar.open ? 0xF077 : 0xF078
            size: 11
            color: AppColors.textSecondary
        }
        MouseArea { anchors.fill: parent; onClicked: calendar.open = !calendar.open }
    }

    Rectangle {
        objectName: "calendarBody"
        visible: calendar.open
        width: parent.width
        height: visible ? body.implicitHeight + 24 : 0
        radius: 14
        color: AppColors.surface
        border.width: 1
        border.color: AppColors.border
        Column {
            id: body
            x: 12
            y: 12
            width: parent.width - 24
            spacing: 8
            Item {
                width: parent.width
                height: 32
                FaIcon {
                    objectName: "previousMonth"
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    glyph: 0xF054
                    size: 14
                    color: AppColors.textPrimary
                    MouseArea { anchors.fill: parent; anchors.margins: -8; onClicked: calendar.detail.previousMonth() }
                }
                Text {
                    objectName: "monthTitle"
                    anchors.centerIn: parent
                    text: calendar.detail ? calendar.detail.monthTitle : ""
                    font.pixelSize: 14
                    font.bold: true
                    color: AppColors.textPrimary
                }
                FaIcon {
                    objectName: "nextMonth"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    glyph: 0xF053
                    size: 14
                    color: calendar.detail && calendar.detail.canGoForward ? AppColors.textPrimary
                         : Qt.rgba(AppColors.textSecondary.r, AppColors.textSecondary.g, AppColors.textSecondary.b, 0.35)
                    MouseArea { anchors.fill: parent; anchors.margins: -8; onClicked: calendar.detail.nextMonth() }
                }
            }
            Grid {
                id: grid
                objectName: "calendarGrid"
                width: parent.width
                columns: 7
                rowSpacing: 4
                readonly property real cell: width / 7
                Repeater {
                    model: ["أحد", "اثنين", "ثلاثاء", "أربعاء", "خميس", "جمعة", "سبت"]
                    delegate: Text {
                        required property string modelData
                        width: grid.cell
                        horizontalAlignment: Text.AlignHCenter
                        text: modelData
                        font.pixelSize: 9
                        font.bold: true
                        color: AppColors.textSecondary
                    }
                }
                Repeater {
                    model: calendar.detail ? calendar.detail.leadingBlanks : 0
                    delegate: Item { width: grid.cell; height: grid.cell / 0.85 }
                }
                Repeater {
                    model: calendar.detail ? calendar.detail.calendarDays : []
                    delegate: Item {
                        required property var modelData
                        objectName: "day" + modelData.day
                        width: grid.cell
                        height: grid.cell / 0.85
                        Rectangle {
                            anchors.fill: parent
                            anchors.margins: 1
                            radius: 6
                            color: "transparent"
                            border.width: modelData.today ? 1.5 : 0
                            border.color: Qt.rgba(calendar.accent.r, calendar.accent.g, calendar.accent.b, 0.6)
                        }
                        Column {
                            anchors.centerIn: parent
                            spacing: 2
                            Text {
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: modelData.text
                                font.pixelSize: 12
                                font.weight: modelData.today ? Font.ExtraBold : Font.Normal
                                color: modelData.future
                                       ? Qt.rgba(AppColors.textSecondary.r, AppColors.textSecondary.g, AppColors.textSecondary.b, 0.35)
                                       : AppColors.textPrimary
                            }
                            Rectangle {
                                anchors.horizontalCenter: parent.horizontalCenter
                                width: 5
                                height: 5
                                radius: 2.5
                                color: calendar.stateColor(modelData.state)
                            }
                        }
                    }
                }
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 14
                Repeater {
                    model: [{ label: "مكتمل", c: calendar.accent }, { label: "جزئي", c: calendar.amber }, { label: "فائت", c: calendar.red }]
                    delegate: Row {
                        required property var modelData
                        spacing: 4
                        Rectangle { anchors.verticalCenter: parent.verticalCenter; width: 8; height: 8; radius: 4; color: modelData.c }
                        Text { text: modelData.label; font.pixelSize: 11; color: AppColors.textSecondary }
                    }
                }
            }
        }
    }
}
