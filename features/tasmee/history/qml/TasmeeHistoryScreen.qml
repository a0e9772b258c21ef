import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Numerals
import Qirfa.Study
import Qirfa.Tasmee

// The recitation record the reader's menu and the settings open: "سجل التسميع" with the count
// of sittings; while loading a spinner, with no sitting the empty view, else the figures, the
// exam's row, the recurring spots, the ayahs due for revision, the sittings (swiped away toward
// the start edge to delete) and the clear button. Opening an ayah closes the screen and moves
// the reader to its page. Right to left.
Rectangle {
    id: screen
    // The reader's jump, given by the menu.
    property var jumpToPage: null
    readonly property alias history: history
    readonly property alias list: list
    readonly property color clearRed: "#E74C3C"

    objectName: "TasmeeHistoryScreen"
    color: AppColors.background
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    TasmeeHistoryState {
        id: history
        onFailed: message => AppToast.show(screen, message)
        onSittingReady: sitting => sheets.showSitting(sitting)
        onSpotReady: spot => sheets.showSpot(spot)
        onAyahOpened: page => {
            Kit.maybePop(screen)
            if (typeof screen.jumpToPage === "function")
                screen.jumpToPage(page)
        }
    }
    TasmeeHistorySheets {
        id: sheets
        context: screen
        history: history
    }

    function clearEverything() {
        return Kit.showAppAlert([
            { label: "إلغاء", style: "cancel" },
            { label: "مسح", style: "destructive", callback: () => history.clearEverything() }
        ], screen, "سيُحذف سجل الجلسات كلّه، ومعه التسجيلات المحفوظة. لا يمكن التراجع.", "مسح سجل التسميع",
            { icon: "trash", iconSize: 28, iconColor: screen.clearRed })
    }

    SavedContentScreenHeader {
        id: header
        width: parent.width
        title: "سجل التسميع"
        subtitle: Numerals.format(history.subtitle)
    }

    BusyIndicator {
        objectName: "tasmeeHistoryLoading"
        anchors.centerIn: parent
        running: history.loading
        visible: history.loading
    }

    Column {
        objectName: "tasmeeHistoryEmpty"
        visible: history.empty
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 360)
        spacing: 10
        FaIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            glyph: 0xF130
            size: 34
            color: AppColors.textSecondary
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "لا سجلّ بعد"
            color: AppColors.textPrimary
            font.family: AppTheme.current.font.family
            font.pixelSize: 18
            font.weight: Font.Bold
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: "سمِّع من المصحف، وسيُحفظ هنا ما تكرّر التوقف عنده وما طال العهد به."
            color: AppColors.textSecondary
            font.family: AppTheme.current.font.family
            font.pixelSize: 13
        }
    }

    Flickable {
        id: list
        objectName: "tasmeeHistoryList"
        visible: !history.loading && !history.empty
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        contentHeight: column.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: column
            x: 16
            width: list.width - 32
            spacing: 10

            TasmeeStatsStrip {
                width: parent.width
                stats: history.stats
            }

            TasmeeHistoryRow {
                objectName: "tasmeeExamRow"
                width: parent.width
                Accessible.name: "الاختبار"
                tapAction: () => TasmeeEntries.openExam(screen)
                Row {
                    width: parent.width
                    spacing: 10
                    Rectangle {
                        id: examIcon
                        width: 36
                        height: 36
                        radius: 10
                        color: Qt.alpha(AppColors.accent, 0.14)
                        FaIcon {
                            anchors.centerIn: parent
                            glyph: 0xF0AE
                            size: 15
                            color: AppColors.accent
                        }
                    }
                    Column {
                        width: parent.width - examIcon.width - examChevron.width - 20
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 2
                        Text {
                            width: parent.width
                            horizontalAlignment: Text.AlignLeft
                            text: "الاختبار"
                            color: AppColors.textPrimary
                            font.family: AppTheme.current.font.family
                            font.pixelSize: 14
                            font.weight: Font.Bold
                        }
                        Text {
                            width: parent.width
                            horizontalAlignment: Text.AlignLeft
                            wrapMode: Text.WordWrap
                            text: "أكمل آيات من حفظك، ويُعلَّم ما يُراجَع"
                            color: AppColors.textSecondary
                            font.family: AppTheme.current.font.family
                            font.pixelSize: 12
                        }
                    }
                    FaIcon {
                        id: examChevron
                        anchors.verticalCenter: parent.verticalCenter
                        glyph: 0xF053
                        size: 12
                        color: AppColors.textSecondary
                    }
                }
            }

            TasmeeSectionTitle {
                visible: history.spots.length > 0
                width: parent.width
                title: "مواضع تتكرر"
                line: "آيات تكرّر التوقف عندها في أكثر من جلسة"
            }
            Repeater {
                model: history.spots
                delegate: TasmeeTroubleRow {
                    required property var modelData
                    required property int index
                    objectName: "tasmeeTroubleRow" + index
                    width: column.width
                    spot: modelData
                    player: history.player
                    tapAction: () => history.openSpot(index)
                }
            }

            TasmeeSectionTitle {
                visible: history.stale.length > 0
                width: parent.width
                title: "بحاجة إلى مراجعة"
                line: "أُتقنت ثم لم تُسمَّع منذ مدة"
            }
            Repeater {
                model: history.stale
                delegate: TasmeeStaleRow {
                    required property var modelData
                    required property int index
                    objectName: "tasmeeStaleRow" + index
                    width: column.width
                    ayah: modelData
                    tapAction: () => history.openAyah(modelData.surah, modelData.ayah, modelData.page)
                }
            }

            TasmeeSectionTitle {
                width: parent.width
                title: "الجلسات"
                line: "الأحدث أولاً"
            }
            Repeater {
                model: history.sittings
                delegate: TasmeeSittingRow {
                    required property var modelData
                    required property int index
                    objectName: "tasmeeSittingRow_" + modelData.id
                    width: column.width
                    sitting: modelData
                    onOpened: history.openSitting(modelData.id)
                    onDeleteRequested: history.deleteSitting(modelData.id)
                }
            }

            Item {
                width: parent.width
                height: clearButton.height + 12
                Rectangle {
                    id: clearButton
                    objectName: "tasmeeClearButton"
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 12
                    width: clearRow.width + 28
                    height: 38
                    radius: 19
                    color: clearPress.pressed ? Qt.alpha(screen.clearRed, 0.12) : "transparent"
                    Accessible.role: Accessible.Button
                    Accessible.name: "مسح السجل والتسجيلات"
                    Accessible.onPressAction: screen.clearEverything()
                    Row {
                        id: clearRow
                        anchors.centerIn: parent
                        spacing: 8
                        FaIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            glyph: 0xF2ED
                            size: 13
                            color: screen.clearRed
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: "مسح السجل والتسجيلات"
                            color: screen.clearRed
                            font.family: AppTheme.current.font.family
                            font.pixelSize: 14
                            font.weight: Font.DemiBold
                        }
                    }
                    MouseArea {
                        id: clearPress
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: screen.clearEverything()
                    }
                }
            }
        }
    }
}
