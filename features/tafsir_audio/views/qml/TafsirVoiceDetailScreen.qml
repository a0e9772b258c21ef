import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.QuranAudio
import Qirfa.TafsirAudio

// One tafsir voice's page ("/quran/tafsir-voices/" and its id): who reads which book, how much
// is on the device, "من أول الكتاب" and the choice of the voice, then one row per surah (play,
// pause or resume, download, cancel, delete after a confirmation, add to a playlist). Off the
// desktop the transport bar follows the engine at the bottom. Without the voice: an empty
// page. The rules are TafsirVoiceDetailState's.
Rectangle {
    id: screen
    objectName: "tafsirVoiceDetailScreen"
    property string voiceId: ""
    // The platform's desktop flag: the transport bar shows only off the desktop.
    property bool desktop: KitRules.isDesktop()
    readonly property alias page: detail
    readonly property var guard: ({ alive: true })
    Component.onDestruction: guard.alive = false

    color: ReciterPalette.background
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    TafsirVoiceDetailState {
        id: detail
        voiceId: screen.voiceId
        onToastRequested: text => AppToast.show(screen, text, { icon: 0xF05A, maxLines: 3 })
    }

    function confirmDelete(surah) {
        const guard = screen.guard
        Kit.showConfirmDeleteDownload(screen, detail.surahName(surah)).then(ok => {
            if (ok === true && guard.alive)
                detail.remove(surah)
        })
    }

    Flickable {
        id: flick
        objectName: "tafsirVoiceList"
        visible: detail.known
        anchors.fill: parent
        anchors.bottomMargin: transport.visible ? transport.height : 0
        contentWidth: width
        contentHeight: Math.max(content.y + content.height + 96, height + 1)
        boundsBehavior: Flickable.DragAndOvershootBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        Column {
            id: content
            x: 16
            y: appBar.height + 4
            width: flick.width - 32
            spacing: 16

            TafsirVoiceHeader {
                width: parent.width
                page: detail
            }
            TafsirVoiceDownloadsCard {
                objectName: "tafsirVoiceDownloads"
                width: parent.width
                page: detail
            }
            RowLayout {
                width: parent.width
                spacing: 10
                DownloadsCardButton {
                    objectName: "fromTheStart"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    prominent: true
                    glyphName: "play"
                    text: "من أول الكتاب"
                    pressAction: () => detail.toggle(1)
                }
                DownloadsCardButton {
                    objectName: "chooseVoice"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    glyphName: detail.selected ? "check" : ""
                    text: detail.selected ? "الصوت المختار" : "اختر هذا الصوت"
                    pressAction: () => detail.selectVoice()
                }
            }
            RowLayout {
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
                Text {
                    objectName: "tafsirVoiceCount"
                    text: detail.countLine
                    textFormat: Text.PlainText
                    color: ReciterPalette.muted
                    font.family: AppTheme.current.font.family
                    font.pixelSize: 13
                }
            }
            Rectangle {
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
                        model: detail.surahs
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
                                objectName: "tafsirSurahRow" + entry.number
                                width: entry.width
                                surah: entry.number
                                surahName: detail.surahName(entry.number)
                                cell: detail.cell(entry.number)
                                statusText: cell && cell.publications >= 0 ? detail.statusText(entry.number) : ""
                                playback: detail.nowPlayingRevision >= 0 ? detail.playbackOf(entry.number) : 0
                                playAction: () => detail.toggle(entry.number)
                                longPressAction: () => PlaylistSheets.showAddToPlaylistSheet(screen, detail.voiceId, entry.number)
                                actions: ({
                                    download: () => detail.download(entry.number),
                                    repair: () => detail.download(entry.number),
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
        visible: detail.known
        anchors.top: parent.top
        title: detail.name
    }

    ReciterTransportBar {
        id: transport
        objectName: "tafsirVoiceTransport"
        visible: detail.known && !screen.desktop && detail.hasEngine
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        service: visible ? detail.engine : null
        sideInset: 12
        scrollSource: flick
    }
}
