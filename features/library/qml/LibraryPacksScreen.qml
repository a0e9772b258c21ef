import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Library
import "LibraryIcons.js" as Icons

// The packs of one kind ("tafsir" or "translation"): "على الجهاز" (for translations the
// built-in one first, its tick the tray's choice) and "للتنزيل" from the catalogue, each row
// with its detail line; a download shows its ring (pressed, it stops), a failure its notice;
// a removal asks first. The lists are read again after every install or removal.
Rectangle {
    id: screen
    property string kind: "tafsir"
    // What a caller pushing by name may hand in; the app bar shows the kind's own title.
    property string title: ""
    readonly property alias screenState: packsState
    readonly property real laneWidth: Math.min(width, 1080)

    objectName: "libraryPacksScreen"
    color: AppTheme.current.scaffoldBackground
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    LibraryPacksScreenState {
        id: packsState
        kind: screen.kind
        onDownloadFailed: (message) => AppToast.show(screen, message, { icon: Icons.glyph("info") })
    }

    function confirmRemove(id) {
        Kit.showConfirmRemove(screen, "يُحذف من الجهاز، ويمكن تنزيله من جديد متى شئت.", packsState.removeTitle(id)).then((yes) => {
            if (yes)
                packsState.remove(id)
        })
    }

    component Heading: Text {
        width: parent ? parent.width : 0
        topPadding: 24
        bottomPadding: 8
        horizontalAlignment: Text.AlignLeft
        font.family: AppTheme.current.font.family
        font.pixelSize: 14
        font.weight: Font.Bold
        color: AppColors.textSecondary
    }
    component Note: Text {
        width: parent ? parent.width : 0
        visible: text.length > 0
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
        font.family: AppTheme.current.font.family
        font.pixelSize: 13
        color: AppColors.textSecondary
    }

    SafeAreaEdgeFades {
        anchors.fill: parent
        fadeTop: false

        Flickable {
            id: flick
            objectName: "libraryPacksFlick"
            anchors.fill: parent
            contentWidth: width
            contentHeight: body.y + body.height + 32
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

            Column {
                id: body
                y: appBar.height + 8
                x: (flick.width - width) / 2
                width: screen.laneWidth - 48
                spacing: 0

                Note {
                    objectName: "packsIntro"
                    text: packsState.intro
                    lineHeightMode: Text.FixedHeight
                    lineHeight: Math.round(font.pixelSize * 1.6)
                }
                Heading { text: "على الجهاز" }
                LibraryPackRow {
                    objectName: "builtInTranslation"
                    visible: packsState.translations
                    width: parent.width
                    selectable: true
                    ticked: packsState.builtInTicked
                    title: "English · Saheeh International"
                    detail: "مضمّنة في التطبيق"
                    tapAction: () => packsState.selectTranslation("")
                }
                Note {
                    objectName: "packsNoneInstalled"
                    text: packsState.installedNote
                }
                Repeater {
                    model: packsState.installedRows
                    LibraryPackRow {
                        required property var modelData
                        objectName: "installedPack-" + modelData.id
                        width: body.width
                        selectable: packsState.translations
                        ticked: modelData.ticked
                        title: modelData.title
                        detail: modelData.detail
                        tapAction: packsState.translations ? () => packsState.selectTranslation(modelData.id) : null
                        trailing: Component {
                            QirfaAdaptiveIconButton {
                                objectName: "removePack"
                                diameter: 36
                                iconSize: 16
                                glyph: Icons.glyph("trash")
                                tooltip: "حذف"
                                pressAction: () => screen.confirmRemove(modelData.id)
                            }
                        }
                    }
                }
                Heading { text: "للتنزيل" }
                BusyIndicator {
                    objectName: "packsLoading"
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: packsState.loading
                    running: visible
                    width: visible ? 48 : 0
                    height: visible ? 72 : 0
                    palette.dark: AppColors.accent
                }
                Note {
                    objectName: "packsAvailableNote"
                    text: packsState.availableNote
                }
                Repeater {
                    model: packsState.availableRows
                    LibraryPackRow {
                        required property var modelData
                        objectName: "availablePack-" + modelData.id
                        width: body.width
                        title: modelData.title
                        detail: modelData.detail
                        trailing: Component {
                            LibraryPackDownloadControl {
                                packId: modelData.id
                                progress: packsState.progress
                                downloadAction: () => packsState.download(modelData.id)
                                stopAction: () => packsState.cancel(modelData.id)
                            }
                        }
                    }
                }
                Item { width: 1; height: 16 }
                Text {
                    objectName: "packsSource"
                    width: parent.width
                    text: packsState.sourceNote
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    font.family: AppTheme.current.font.family
                    font.pixelSize: 11
                    color: Qt.rgba(AppColors.textSecondary.r, AppColors.textSecondary.g, AppColors.textSecondary.b, 0.7)
                }
            }
        }
    }

    GradientSliverAppBar {
        id: appBar
        title: packsState.title
    }
}
