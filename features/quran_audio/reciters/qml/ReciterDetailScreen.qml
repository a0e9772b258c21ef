import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.QuranAudio
import "ReciterIcons.js" as Icons

// One voice's page ("/quran/reciters/" and its id). Selected: its header, the downloads card,
// the filters, play all and shuffled, and one row per listed surah (play, pause or resume,
// download, cancel, repair, delete after a confirmation, add to a playlist; picking). Another
// voice selected: the header and the offer to select this one. Gone from the catalogue: a page
// that says so. Off the desktop the floating transport follows the queue at the bottom (the
// pick bar while picking). The rules are ReciterDetailState's.
Rectangle {
    id: screen
    objectName: "reciterDetailScreen"
    property string reciterId: ""
    // The platform's desktop flag: the transport bar shows only off the desktop.
    property bool desktop: KitRules.isDesktop()
    readonly property alias page: detail
    readonly property var guard: ({ alive: true })
    Component.onDestruction: guard.alive = false

    color: ReciterPalette.background
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    ReciterDetailState {
        id: detail
        reciterId: screen.reciterId
        onToastRequested: (text, icon) => AppToast.show(screen, text, { icon: Icons.glyph(icon === "retry" ? "rotate" : "info") })
    }

    function back() {
        if (!Kit.maybePop(screen))
            Kit.back(screen)
    }

    function confirmDelete(surah) {
        const guard = screen.guard
        Kit.showConfirmDeleteDownload(screen, detail.surahName(surah)).then(ok => {
            if (ok === true && guard.alive)
                detail.deleteSurah(surah)
        })
    }

    ReciterGone {
        objectName: "reciterGone"
        visible: detail.gone
        anchors.fill: parent
        backAction: () => screen.back()
    }

    Flickable {
        id: flick
        objectName: "reciterDetailList"
        visible: !detail.gone
        anchors.fill: parent
        anchors.bottomMargin: bottomBar.height
        contentWidth: width
        contentHeight: Math.max(content.y + content.height + 32, height + 1)
        boundsBehavior: Flickable.DragAndOvershootBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        Column {
            id: content
            x: 16
            y: appBar.height + 4
            width: flick.width - 32
            spacing: 16

            ReciterHeader {
                width: parent.width
                page: detail
            }
            ReciterNotSelectedCard {
                objectName: "reciterNotSelected"
                visible: !detail.selected
                width: parent.width
                selectAction: () => detail.selectThis()
            }
            ReciterDownloadsCard {
                objectName: "reciterDownloadsCard"
                visible: detail.selected
                width: parent.width
                page: detail
                pickAction: detail.picking ? null : (() => detail.startPicking())
            }
            ReciterFilterBar {
                visible: detail.selected
                width: parent.width
                page: detail
            }
            RowLayout {
                visible: detail.selected
                width: parent.width
                spacing: 10
                DownloadsCardButton {
                    objectName: "playAll"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    prominent: true
                    glyphName: "play"
                    text: "تشغيل الكل"
                    pressAction: () => detail.playAll(false)
                }
                DownloadsCardButton {
                    objectName: "playShuffled"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    glyphName: "shuffle"
                    text: "عشوائي"
                    pressAction: () => detail.playAll(true)
                }
            }
            RowLayout {
                visible: detail.selected
                width: parent.width
                Text {
                    text: "السور"
                    textFormat: Text.PlainText
                    color: ReciterPalette.text
                    font.family: AppTheme.current.font.family
                    font.pixelSize: 17
                    font.weight: Font.Black
                }
                Item { Layout.fillWidth: true }
                QirfaPlainTapTarget {
                    objectName: "selectAllNotDownloaded"
                    visible: detail.picking
                    semanticsLabel: "تحديد كل غير المحملة"
                    tapAction: () => detail.selectAllNotDownloaded()
                    Text {
                        id: selectAllText
                        text: "تحديد كل غير المحملة"
                        textFormat: Text.PlainText
                        color: AppColors.accent
                        font.family: AppTheme.current.font.family
                        font.pixelSize: 13
                        font.weight: Font.Bold
                    }
                }
                Text {
                    objectName: "reciterCountLine"
                    visible: !detail.picking
                    text: detail.countLine
                    textFormat: Text.PlainText
                    color: ReciterPalette.muted
                    font.family: AppTheme.current.font.family
                    font.pixelSize: 13
                }
            }
            Text {
                objectName: "reciterEmptyList"
                visible: detail.selected && detail.visibleSurahs.length === 0
                width: parent.width
                topPadding: 24
                text: detail.emptyText
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                color: ReciterPalette.muted
                font.family: AppTheme.current.font.family
                font.pixelSize: 14
            }
            Rectangle {
                id: listCard
                visible: detail.selected && detail.visibleSurahs.length > 0
                width: parent.width
                height: rows.height
                radius: 20
                color: ReciterPalette.card
                border.width: 1
                border.color: ReciterPalette.outline
                clip: true
                Column {
                    id: rows
                    width: parent.width
                    Repeater {
                        model: detail.visibleSurahs
                        delegate: Column {
                            id: entry
                            required property var modelData
                            required property int index
                            readonly property int number: modelData
                            width: rows.width
                            Rectangle {
                                visible: entry.index > 0
                                x: 12
                                width: entry.width - 58 - 12
                                height: 1
                                color: ReciterPalette.outline
                            }
                            SurahDownloadRow {
                                objectName: "surahRow" + entry.number
                                width: entry.width
                                surah: entry.number
                                surahName: detail.surahName(entry.number)
                                cell: detail.cell(entry.number)
                                playback: detail.nowPlayingRevision >= 0 ? detail.playbackOf(entry.number) : 0
                                picking: detail.picking
                                picked: detail.pickRevision >= 0 && detail.isPicked(entry.number)
                                pickAction: cell && cell.pickable ? (() => detail.togglePick(entry.number)) : null
                                playAction: () => detail.togglePlay(entry.number)
                                longPressAction: () => PlaylistSheets.showAddToPlaylistSheet(screen, detail.reciterId, entry.number)
                                actions: ({
                                    download: () => detail.download(entry.number),
                                    repair: () => detail.repair(entry.number),
                                    cancel: () => detail.cancel(entry.number),
                                    "delete": () => screen.confirmDelete(entry.number)
                                })
                            }
                        }
                    }
                }
            }
        }
    }

    GradientSliverAppBar {
        id: appBar
        visible: !detail.gone
        anchors.top: parent.top
        title: detail.title
        QirfaAdaptiveIconButton {
            objectName: "refreshDownloads"
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            glyph: Icons.glyph("refresh")
            iconSize: 15
            diameter: 38
            tooltip: "تحديث حالة التنزيلات"
            color: ReciterPalette.text
            pressAction: function () { detail.refresh() }
        }
    }

    Item {
        id: bottomBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: detail.picking ? pickBar.implicitHeight : transport.implicitHeight
        ReciterPickBar {
            id: pickBar
            objectName: "reciterPickBar"
            visible: detail.picking && !detail.gone
            anchors.fill: parent
            page: detail
        }
        ReciterTransportBar {
            id: transport
            visible: !detail.picking && !detail.gone && !screen.desktop && detail.hasEngine
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            service: visible ? detail.engine : null
            sideInset: 12
            scrollSource: flick
        }
    }
}
