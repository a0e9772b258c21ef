import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Khatma

// One plan in full: its progress, its facts, today's ward with reading and marking, the four
// counters, the day schedule and the month calendar, and the plan's menu. The rules and texts
// live in KhatmaDetailState; every change goes through the plan service.
Rectangle {
    id: screen
    property var planId: 0
    // The reader's jump to a page, handed on by the plans screen.
    property var jumpToPage: null
    // Closes the screen; the back operation when not given.
    property var closeAction: null
    // Leaves every plan screen for the mushaf; the stack's first page when not given.
    property var leaveAction: null
    readonly property alias detail: detailState
    readonly property alias flick: flick
    readonly property color green: AppColors.chrome.tint(KhatmaStyle.green)
    readonly property color orange: AppColors.chrome.tint(KhatmaStyle.behindOrange)
    property bool closing: false
    signal closed()
    Component.onDestruction: closed()

    color: AppColors.background
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    function close() {
        if (closing)
            return
        closing = true
        if (typeof closeAction === "function")
            closeAction()
        else
            Kit.back(screen)
    }
    function leave() {
        if (typeof leaveAction === "function") {
            leaveAction()
            return
        }
        const stack = KitWindow.nearestStack(screen)
        if (stack)
            stack.pop(null)
    }

    KhatmaDetailState {
        id: detailState
        planId: screen.planId
        onCloseRequested: (message) => {
            if (message.length > 0)
                AppToast.show(screen, message)
            screen.close()
        }
        onJumpRequested: (page) => { if (typeof screen.jumpToPage === "function") screen.jumpToPage(page) }
        onFirstShown: fadeIn.restart()
    }

    function readWard(i) {
        if (detailState.readWard(i))
            leave()
    }
    // The ward sheet of ward i.
    function wardActions(i) {
        sheetEntries = detailState.wardEntries(i).map(e => ({ value: e.result, title: e.title, subtitle: e.subtitle }))
        AppModalBottomSheet.show(screen, boundTiles, () => Math.min(0.6, (sheetEntries.length * 72 + 40) / Math.max(screen.height, 1)))
            .then(result => {
                if (!screen || screen.closing || result === undefined)
                    return
                if (result === "read")
                    readWard(i)
                else
                    detailState.runWardAction(i, result)
            })
    }
    function openMenu() {
        sheetEntries = detailState.menuEntries.map(e => ({ value: e.id, title: e.title, subtitle: e.subtitle, destructive: e.destructive }))
        AppModalBottomSheet.show(screen, boundTiles, () => Math.min(0.7, (sheetEntries.length * 72 + 40) / Math.max(screen.height, 1)))
            .then(id => { if (!screen.closing && id !== undefined) runMenuAction(id) })
    }
    function runMenuAction(id) {
        if (id === "reschedule") {
            detailState.reschedule()
        } else if (id === "rename") {
            renameTitle = detailState.title
            Kit.promptAppText(() => AppModalBottomSheet.show(screen, boundRename, () => 0.3))
                .then(name => { if (!screen.closing && name !== undefined) detailState.rename(name) })
        } else if (id === "restart") {
            Kit.showConfirmRemove(screen, "تعود الأوراد كلها غير مقروءة، وتبدأ من اليوم.", "البدء من جديد؟",
                                  { confirm: "ابدأ", destructive: false })
                .then(ok => { if (ok && !screen.closing) detailState.restart() })
        } else if (id === "delete") {
            Kit.showConfirmRemove(screen, "يُحذف كل سجل القراءة لهذه الختمة.", "حذف الختمة؟", { confirm: "حذف" })
                .then(ok => { if (ok && !screen.closing) detailState.deletePlan() })
        }
    }
    property var sheetEntries: []
    property string renameTitle
    Component {
        id: boundTiles
        KhatmaSheetTiles { entries: screen.sheetEntries }
    }
    Component {
        id: boundRename
        KhatmaRenameSheet { initialText: screen.renameTitle }
    }

    Item {
        id: appBar
        anchors.top: parent.top
        width: parent.width
        height: 60
        NativeMenuIconButton {
            objectName: "menuButton"
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            visible: !detailState.loading && !detailState.failed
            Accessible.name: "القائمة"
            openAction: () => screen.openMenu()
        }
        Text {
            anchors.centerIn: parent
            text: "تفاصيل الختمة"
            font.pixelSize: 17
            font.weight: Font.ExtraBold
            color: screen.green
        }
        GlassBackButton {
            anchors.left: parent.left
            anchors.leftMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            backAction: () => screen.close()
        }
    }

    KhatmaSpinner {
        objectName: "loadingSpinner"
        anchors.centerIn: parent
        width: 22
        height: 22
        visible: detailState.loading
        progressColor: screen.green
    }

    Column {
        objectName: "failedState"
        anchors.centerIn: parent
        visible: detailState.failed
        spacing: 12
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "تعذّر تحميل الختمة."
            font.pixelSize: 14
            color: AppColors.textSecondary
        }
        AdaptiveFilledButton {
            objectName: "retryButton"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 160
            implicitHeight: 44
            radius: 14
            label: "أعد المحاولة"
            fill: screen.green
            action: () => detailState.reload()
        }
    }

    Flickable {
        id: flick
        objectName: "detailContent"
        anchors.top: appBar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        visible: !detailState.loading && !detailState.failed
        opacity: 0
        contentHeight: content.implicitHeight + 24
        clip: true
        NumberAnimation on opacity { id: fadeIn; running: false; from: 0; to: 1; duration: 280; easing.type: Easing.OutCubic }
        Connections {
            target: detailState
            // Later loads show at once (the fade runs on the first one only).
            function onChanged() { if (!detailState.loading && !fadeIn.running) flick.opacity = 1 }
        }

        Column {
            id: content
            x: 16
            y: 4
            width: flick.width - 32
            spacing: 14

            // The progress panel.
            Rectangle {
                objectName: "progressPanel"
                width: parent.width
                height: panelRow.implicitHeight + 28
                radius: 16
                color: AppColors.card
                border.width: 1
                border.color: AppColors.border
                Column {
                    id: panelRow
                    x: 14
                    y: 14
                    width: parent.width - 28
                    spacing: 10
                    Row {
                        width: parent.width
                        spacing: 14
                        KhatmaProgressRing {
                            width: 82
                            height: 82
                            strokeWidth: 8
                            progress: detailState.progress
                            trackColor: Qt.rgba(screen.green.r, screen.green.g, screen.green.b, 0.13)
                            progressColor: screen.green
                            Column {
                                anchors.centerIn: parent
                                Text { anchors.horizontalCenter: parent.horizontalCenter; text: detailState.percentText; font.pixelSize: 17; font.bold: true; color: screen.green }
                                Text { anchors.horizontalCenter: parent.horizontalCenter; text: "مقروء"; font.pixelSize: 10; color: AppColors.textSecondary }
                            }
                        }
                        Column {
                            width: parent.width - 82 - 14
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 4
                            Row {
                                width: parent.width
                                spacing: 6
                                Text { objectName: "titleLine"; text: detailState.titleLine; font.pixelSize: 16; font.bold: true; color: AppColors.textPrimary }
                                CompletedBadge { objectName: "doneBadge"; anchors.verticalCenter: parent.verticalCenter; visible: detailState.doneToday; accent: screen.green }
                            }
                            Text { width: parent.width; text: detailState.scopeLabel; font.pixelSize: 13; elide: Text.ElideRight; color: AppColors.textSecondary }
                            Text {
                                objectName: "paceLine"
                                width: parent.width
                                visible: text.length > 0
                                text: detailState.paceLine
                                font.pixelSize: 12
                                wrapMode: Text.Wrap
                                color: detailState.behind ? screen.orange : AppColors.textSecondary
                            }
                            Text {
                                width: parent.width
                                visible: text.length > 0
                                text: detailState.cyclesLine
                                font.pixelSize: 12
                                color: screen.green
                            }
                        }
                    }
                    Rectangle {
                        width: parent.width
                        height: 5
                        radius: 2.5
                        color: Qt.rgba(screen.green.r, screen.green.g, screen.green.b, 0.12)
                        Rectangle {
                            // Mirrored: the fill grows from the right edge.
                            anchors.left: parent.left
                            height: parent.height
                            radius: 2.5
                            width: parent.width * Math.max(0, Math.min(1, detailState.progress))
                            color: screen.green
                        }
                    }
                }
            }

            // The metadata grid.
            Grid {
                id: meta
                width: parent.width
                columns: 2
                rowSpacing: 10
                columnSpacing: 10
                Repeater {
                    model: [
                        { caption: "اسم الختمة", value: detailState.title },
                        { caption: "تاريخ البدء", value: detailState.startDateText },
                        { caption: "الورد", value: detailState.planLabel },
                        { caption: "ماذا تختم", value: detailState.scopeLabel }
                    ]
                    delegate: Column {
                        required property var modelData
                        width: (meta.width - meta.columnSpacing) / 2
                        spacing: 2
                        Text { width: parent.width; text: modelData.caption; font.pixelSize: 11; color: AppColors.textSecondary }
                        Text { width: parent.width; text: modelData.value; font.pixelSize: 14; font.bold: true; elide: Text.ElideRight; color: AppColors.textPrimary }
                    }
                }
            }

            // Today's ward.
            Rectangle {
                objectName: "todayCard"
                visible: detailState.hasTodayCard
                width: parent.width
                height: visible ? todayColumn.implicitHeight + 28 : 0
                radius: 16
                color: AppColors.card
                border.width: detailState.doneToday ? 1.4 : 1
                border.color: detailState.doneToday ? Qt.rgba(screen.green.r, screen.green.g, screen.green.b, 0.45) : AppColors.border
                Column {
                    id: todayColumn
                    x: 14
                    y: 14
                    width: parent.width - 28
                    spacing: 8
                    Item {
                        width: parent.width
                        height: 22
                        Row {
                            anchors.left: parent.left
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 6
                            IslamiconView { anchors.verticalCenter: parent.verticalCenter; visible: !detailState.doneToday; icon: "wird"; size: 16; color: screen.green }
                            Text {
                                objectName: "todayHeading"
                                text: detailState.doneToday ? "قرأت اليوم، والورد التالي" : "ورد اليوم"
                                font.pixelSize: 14
                                font.bold: true
                                color: detailState.doneToday ? screen.green : AppColors.textPrimary
                            }
                        }
                        Text {
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            text: detailState.wardNumberText
                            font.pixelSize: 12
                            color: AppColors.textSecondary
                        }
                    }
                    Text { width: parent.width; text: detailState.wardRange; font.pixelSize: 18; font.bold: true; wrapMode: Text.Wrap; color: AppColors.textPrimary }
                    Text { width: parent.width; visible: text.length > 0; text: detailState.wardPages; font.pixelSize: 12; color: AppColors.textSecondary }
                    Text {
                        width: parent.width
                        visible: detailState.otherMushaf
                        text: "هذه الختمة في مصحف آخر: افتحه لتُحسب قراءتك."
                        wrapMode: Text.Wrap
                        font.pixelSize: 12
                        color: screen.orange
                    }
                    Row {
                        id: actions
                        width: parent.width
                        spacing: 8
                        readonly property real side: (width - spacing * (detailState.doneToday ? 2 : 1)) / (detailState.doneToday ? 3.4 : 2.6)
                        AdaptiveFilledButton {
                            objectName: "startWard"
                            width: actions.width - actions.spacing * (detailState.doneToday ? 2 : 1) - actions.side * (detailState.doneToday ? 2 : 1)
                            implicitHeight: 44
                            radius: 12
                            label: "ابدأ الورد"
                            fill: screen.green
                            action: () => screen.readWard(detailState.currentWard)
                        }
                        AdaptiveFilledButton {
                            objectName: "markDone"
                            width: actions.side
                            implicitHeight: 44
                            radius: 12
                            label: "أتممت الورد"
                            fill: Qt.rgba(screen.green.r, screen.green.g, screen.green.b, 0.85)
                            action: () => detailState.markToday(true)
                        }
                        AdaptiveFilledButton {
                            objectName: "undoDone"
                            visible: detailState.doneToday
                            width: actions.side
                            implicitHeight: 44
                            radius: 12
                            label: "تراجع"
                            fill: Qt.rgba(screen.green.r, screen.green.g, screen.green.b, 0.12)
                            textColor: screen.green
                            border.width: 1
                            border.color: Qt.rgba(screen.green.r, screen.green.g, screen.green.b, 0.45)
                            action: () => detailState.markToday(false)
                        }
                    }
                    Text {
                        width: parent.width
                        text: "تُحسب القراءة من المصحف وحدها حين تقلب الصفحة بعد إتمامها."
                        wrapMode: Text.Wrap
                        font.pixelSize: 11
                        color: AppColors.textSecondary
                    }
                }
            }

            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: "الأوراد"
                font.pixelSize: 15
                font.bold: true
                color: AppColors.textPrimary
            }

            // The day schedule.
            Rectangle {
                objectName: "schedule"
                width: parent.width
                height: scheduleColumn.implicitHeight
                radius: 14
                color: AppColors.surface
                border.width: 1
                border.color: AppColors.border
                clip: true
                Column {
                    id: scheduleColumn
                    width: parent.width
                    Repeater {
                        model: detailState.scheduleRows
                        delegate: Column {
                            required property var modelData
                            required property int index
                            width: scheduleColumn.width
                            Rectangle { visible: index > 0; width: parent.width; height: 1; color: AppColors.border }
                            DayRow {
                                objectName: "dayRow" + modelData.number
                                width: parent.width
                                info: modelData
                                accent: screen.green
                                tapAction: () => screen.wardActions(modelData.ward)
                            }
                        }
                    }
                    Rectangle { visible: toggle.visible; width: parent.width; height: 1; color: AppColors.border }
                    Item {
                        id: toggle
                        objectName: "scheduleToggle"
                        visible: detailState.scheduleToggleText.length > 0
                        width: parent.width
                        height: visible ? 44 : 0
                        Row {
                            anchors.centerIn: parent
                            spacing: 6
                            Text { text: detailState.scheduleToggleText; font.pixelSize: 13; font.bold: true; color: AppColors.accent }
                            FaIcon { anchors.verticalCenter: parent.verticalCenter; glyph: detailState.showAll ? 0xF077 : 0xF078; size: 10; color: AppColors.accent }
                        }
                        MouseArea { anchors.fill: parent; onClicked: detailState.showAll = !detailState.showAll }
                    }
                }
            }

            // The counters.
            Rectangle {
                width: parent.width
                height: 70
                radius: 14
                color: AppColors.card
                border.width: 1
                border.color: AppColors.border
                Row {
                    anchors.fill: parent
                    Repeater {
                        model: detailState.counters
                        delegate: Row {
                            required property var modelData
                            required property int index
                            height: 70
                            Rectangle { visible: index > 0; width: 1; height: 32; anchors.verticalCenter: parent.verticalCenter; color: AppColors.border }
                            Column {
                                width: (content.width - 3) / 4
                                anchors.verticalCenter: parent.verticalCenter
                                Text {
                                    width: parent.width
                                    horizontalAlignment: Text.AlignHCenter
                                    text: modelData.number
                                    font.pixelSize: 18
                                    font.bold: true
                                    color: modelData.highlighted ? AppColors.chrome.tint(KhatmaStyle.streakOrange) : AppColors.textPrimary
                                }
                                Text {
                                    width: parent.width
                                    horizontalAlignment: Text.AlignHCenter
                                    text: modelData.caption
                                    font.pixelSize: 11
                                    color: AppColors.textSecondary
                                }
                            }
                        }
                    }
                }
            }

            KhatmaCalendar {
                id: calendar
                objectName: "calendar"
                width: parent.width
                detail: detailState
                accent: screen.green
            }
        }
    }
}
