import QtQuick
import QtQuick.Layouts
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.QuranAudio
import "PlaylistIcons.js" as Icons

// The play queue sheet, rebuilt from every queue snapshot: the header, then the item playing
// now (cross-fading in 260 ms when it changes), the shuffle and repeat pills, "التالي" with
// the count, at most 30 upcoming rows and the rest in one line (or the note at the end of the
// queue), saving the queue as a playlist, and the way to the saved playlists.
Flickable {
    id: body
    objectName: "queueSheetBody"
    property alias model: queue
    // Cleared when the body goes: a prompt that answers later must not touch it.
    readonly property var guard: ({ alive: true })
    Component.onDestruction: guard.alive = false

    contentWidth: width
    contentHeight: column.implicitHeight + 24
    clip: true
    boundsBehavior: Flickable.DragOverBounds
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    QuranQueueSheetModel {
        id: queue
        onPlayFailed: (message) => AppToast.show(body, message, { icon: Icons.glyph("info") })
        onSaved: AppToast.show(body, "حُفظت القائمة", { icon: Icons.glyph("check") })
    }

    function windowItem() {
        return body.Window.window ? body.Window.window.contentItem : body
    }
    function saveQueue() {
        const guard = body.guard
        PlaylistSheets.promptPlaylistName(body, "احفظ القائمة").then((name) => {
            if (name === null || name === undefined || !guard.alive)
                return
            queue.saveAs(name)
        })
    }
    function openPlaylists() {
        const context = windowItem()
        Kit.close(body)
        PlaylistSheets.openPlaylists(context)
    }

    Column {
        id: column
        width: body.width
        spacing: 12

        PlaylistEmptyNote {
            visible: !queue.present
            message: "مشغل التلاوة غير مهيأ"
        }
        AppSheetHeader {
            visible: queue.present
            width: parent.width
            title: "قائمة التشغيل"
            closeAction: function () { Kit.close(body) }
        }
        Column {
            id: lane
            visible: queue.present
            x: 16
            width: parent.width - 32
            spacing: 12

            PlaylistEmptyNote {
                objectName: "queueEmpty"
                visible: !queue.hasCurrent
                message: "لا شيء في قائمة التشغيل"
            }

            Item {
                id: nowHolder
                visible: queue.hasCurrent
                width: lane.width
                height: shown.implicitHeight
                readonly property string key: queue.nowPlaying.key || ""
                property var last: ({})
                property string lastKey: ""
                property var leavingEntry: ({})
                Connections {
                    target: queue
                    function onChanged() {
                        const now = queue.nowPlaying
                        if (nowHolder.lastKey !== "" && (now.key || "") !== nowHolder.lastKey && now.key) {
                            nowHolder.leavingEntry = nowHolder.last
                            fade.restart()
                        }
                        nowHolder.last = now
                        nowHolder.lastKey = now.key || ""
                    }
                }
                Component.onCompleted: { last = queue.nowPlaying; lastKey = queue.nowPlaying.key || "" }
                QueueNowPlaying {
                    id: leaving
                    width: parent.width
                    entry: nowHolder.leavingEntry
                    opacity: 0
                }
                QueueNowPlaying {
                    id: shown
                    objectName: "queueNowPlaying"
                    width: parent.width
                    entry: queue.nowPlaying
                }
                ParallelAnimation {
                    id: fade
                    NumberAnimation { target: shown; property: "opacity"; from: 0; to: 1; duration: 260; easing.type: Easing.OutCubic }
                    NumberAnimation { target: leaving; property: "opacity"; from: 1; to: 0; duration: 260; easing.type: Easing.InCubic }
                }
            }

            RowLayout {
                visible: queue.hasCurrent
                width: lane.width
                spacing: 10
                QueueModeButton {
                    objectName: "queueShuffle"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    glyph: Icons.glyph("shuffle")
                    label: "ترتيب عشوائي"
                    active: queue.shuffle
                    tapAction: () => queue.toggleShuffle()
                }
                QueueModeButton {
                    objectName: "queueRepeat"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    glyph: Icons.glyph(queue.repeatMode === "one" ? "repeatOne" : "repeat")
                    label: queue.repeatLabel
                    active: queue.repeatMode !== "off"
                    tapAction: () => queue.cycleRepeat()
                }
            }

            RowLayout {
                visible: queue.hasCurrent
                width: lane.width
                Text {
                    text: "التالي"
                    textFormat: Text.PlainText
                    color: ReciterPalette.text
                    font.family: AppTheme.current.font.family
                    font.pixelSize: 15
                    font.weight: 800
                }
                Item { Layout.fillWidth: true; height: 1 }
                Text {
                    objectName: "queueHeadingCount"
                    text: queue.upcomingHeading
                    textFormat: Text.PlainText
                    color: ReciterPalette.muted
                    font.family: AppTheme.current.font.family
                    font.pixelSize: 13
                }
            }

            Rectangle {
                objectName: "queueList"
                visible: queue.hasCurrent && queue.upcomingCount > 0
                width: lane.width
                height: rowsColumn.implicitHeight
                radius: 18
                color: ReciterPalette.card
                border.color: ReciterPalette.outline
                clip: true
                Column {
                    id: rowsColumn
                    width: parent.width
                    Repeater {
                        model: queue.rows
                        delegate: Column {
                            required property var modelData
                            required property int index
                            width: rowsColumn.width
                            Rectangle {
                                visible: index > 0
                                x: 12
                                width: parent.width - 46 - 12
                                height: 1
                                color: ReciterPalette.outline
                            }
                            QueueRow {
                                objectName: "queueRow" + index
                                width: parent.width
                                entry: modelData
                                tapAction: () => queue.playFrom(modelData.queueIndex)
                                addAction: () => PlaylistSheets.showAddToPlaylistSheet(body.windowItem(), modelData.reciterId, modelData.surah)
                            }
                        }
                    }
                    Text {
                        objectName: "queueRemainder"
                        visible: queue.remainderLine !== ""
                        width: parent.width
                        topPadding: 8
                        bottomPadding: 12
                        horizontalAlignment: Text.AlignHCenter
                        text: queue.remainderLine
                        textFormat: Text.PlainText
                        color: ReciterPalette.muted
                        font.family: AppTheme.current.font.family
                        font.pixelSize: 13
                    }
                }
            }

            Text {
                objectName: "queueEndNote"
                visible: queue.hasCurrent && queue.upcomingCount === 0
                width: lane.width
                topPadding: 6
                bottomPadding: 6
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: queue.endNote
                textFormat: Text.PlainText
                color: ReciterPalette.muted
                font.family: AppTheme.current.font.family
                font.pixelSize: 13
            }

            Rectangle {
                id: saveCard
                objectName: "queueSave"
                visible: queue.hasCurrent
                readonly property bool enabled_: queue.itemCount > 0
                width: lane.width
                height: 54
                radius: 16
                color: ReciterPalette.card
                border.color: ReciterPalette.outline
                opacity: enabled_ ? 1 : 0.5
                Accessible.role: Accessible.Button
                Accessible.name: "احفظ هذه القائمة"
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 16
                    anchors.rightMargin: 16
                    spacing: 10
                    FaIcon {
                        glyph: Icons.glyph("bookmark")
                        regular: true
                        size: 15
                        color: AppColors.accent
                    }
                    Text {
                        Layout.fillWidth: true
                        text: "احفظ هذه القائمة"
                        textFormat: Text.PlainText
                        color: ReciterPalette.text
                        font.family: AppTheme.current.font.family
                        font.pixelSize: 14
                        font.weight: 700
                    }
                    Text {
                        objectName: "queueSaveCount"
                        text: queue.saveCountText
                        textFormat: Text.PlainText
                        color: ReciterPalette.muted
                        font.family: AppTheme.current.font.family
                        font.pixelSize: 13
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    enabled: saveCard.enabled_
                    cursorShape: Qt.PointingHandCursor
                    onClicked: body.saveQueue()
                }
            }
        }

        Item {
            objectName: "queuePlaylistsLink"
            visible: queue.present
            x: 16
            width: parent.width - 32
            height: 48
            Accessible.role: Accessible.Link
            Accessible.name: "قوائمي المحفوظة"
            RowLayout {
                anchors.fill: parent
                spacing: 10
                FaIcon {
                    glyph: Icons.glyph("list")
                    size: 15
                    color: ReciterPalette.muted
                }
                Text {
                    Layout.fillWidth: true
                    text: "قوائمي المحفوظة"
                    textFormat: Text.PlainText
                    color: ReciterPalette.text
                    font.family: AppTheme.current.font.family
                    font.pixelSize: 14
                }
                FaIcon {
                    glyph: Icons.glyph("chevronLeft")
                    size: 12
                    color: ReciterPalette.muted
                }
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: body.openPlaylists()
            }
        }
    }
}
