import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Layout
import Qirfa.Numerals
import Qirfa.StudyTools.Places

// The saved and recent study places: the gradient app bar, the two tabs, and the selected
// tab's list in a lane centred on wide windows; the saved places in groups by tool (a note and
// a removal with undo on each), the recent ones with their clearing. Nothing shows in either
// list until the study marks are read.
Rectangle {
    id: screen
    objectName: "StudySavedScreen"
    property int initialTab: 0
    readonly property alias savedState: saved
    readonly property real pad: TabLayout.centredContentHPad(ContentLane.width > 0 ? Math.min(ContentLane.width, width) : width, 16)
    readonly property real lane: Math.max(0, width - 2 * pad)
    property bool closing: false

    color: AppColors.background
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true
    Component.onDestruction: closing = true

    StudySavedState {
        id: saved
        Component.onCompleted: tab = screen.initialTab
    }

    function editNote(place) {
        Kit.promptAppText(() => new Promise((resolve) => {
            const dialog = noteDialog.createObject(screen, {
                initial: place.note || "",
                fits: (text) => saved.noteFits(text),
                lengthOf: (text) => saved.noteLength(text),
                resolveFn: (value) => resolve(value)
            })
            if (!dialog) {
                resolve(undefined)
                return
            }
            dialog.open()
        })).then(text => {
            if (!screen.closing && text !== undefined && text !== null)
                saved.setNote(place.id, text)
        })
    }

    Component {
        id: noteDialog
        StudyPlaceNoteDialog {}
    }

    SafeAreaEdgeFades {
        anchors.fill: parent
        fadeTop: false
        extent: 22

        Flickable {
            id: flick
            objectName: "study-saved-list"
            anchors.fill: parent
            contentWidth: width
            contentHeight: body.height + 32
            boundsBehavior: Flickable.DragAndOvershootBounds
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

            Column {
                id: body
                x: screen.pad
                width: screen.lane
                spacing: 0
                Item { width: 1; height: appBar.height }
                StudyPlaceTabs {
                    objectName: "study-tabs"
                    width: parent.width
                    current: saved.tab
                    savedCount: saved.savedCount
                    onPicked: tab => saved.tab = tab
                }
                Item { width: 1; height: 16 }
                Loader {
                    width: parent.width
                    active: saved.loaded
                    sourceComponent: saved.tab === 0 ? savedList : recentList
                }
            }
        }
    }

    GradientSliverAppBar {
        id: appBar
        title: "محفوظاتي في الدراسة"
        centerTitle: true
    }

    Component {
        id: savedList
        Column {
            objectName: "study-saved-tab"
            spacing: 0
            StudyPlacesEmpty {
                objectName: "study-saved-empty"
                width: parent.width
                visible: saved.groups.length === 0
                icon: 0xF02E
                iconRegular: true
                title: "لا محفوظات بعد"
                body: "اضغط علامة الحفظ في جذر أو عَلَم أو باب نحو أو سؤال أو آية، تجده هنا."
            }
            Repeater {
                model: saved.groups
                delegate: Column {
                    id: group
                    required property var modelData
                    required property int index
                    readonly property color tint: modelData.hasColor ? AppColors.chrome.tint(modelData.color) : AppColors.accent
                    objectName: "study-group-" + modelData.tool
                    width: parent.width
                    spacing: 8
                    bottomPadding: 16
                    Row {
                        objectName: "study-group-header"
                        width: parent.width
                        spacing: 8
                        leftPadding: 4
                        FaIcon {
                            id: groupIcon
                            anchors.verticalCenter: parent.verticalCenter
                            glyph: group.modelData.icon
                            regular: group.modelData.iconRegular
                            size: 14
                            color: group.tint
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width - groupIcon.width - groupCount.width - 24
                            text: group.modelData.toolTitle
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            horizontalAlignment: Text.AlignLeft
                            font.family: AppTheme.current.font.family
                            font.pixelSize: 15
                            font.weight: 800
                            color: AppColors.textPrimary
                        }
                        Text {
                            id: groupCount
                            anchors.verticalCenter: parent.verticalCenter
                            text: Numerals.format(group.modelData.count)
                            textFormat: Text.PlainText
                            font.family: AppTheme.current.font.family
                            font.pixelSize: 12
                            color: AppColors.textSecondary
                        }
                    }
                    StudyPlacesCard {
                        width: parent.width
                        places: group.modelData.places
                        onOpened: id => saved.open(id, false, screen)
                        onNoteAsked: place => screen.editNote(place)
                        onRemoveAsked: id => saved.remove(id, screen)
                    }
                }
            }
        }
    }

    Component {
        id: recentList
        Column {
            objectName: "study-recent-tab"
            spacing: 16
            StudyPlacesEmpty {
                objectName: "study-recent-empty"
                width: parent.width
                visible: saved.recent.length === 0
                icon: 0xF1DA
                title: "لم تقرأ شيئًا بعد"
                body: "ما تفتحه في أدوات الدراسة يظهر هنا، لتعود إليه بلمسة."
            }
            StudyPlacesCard {
                width: parent.width
                visible: saved.recent.length > 0
                recentMode: true
                places: saved.recent
                onOpened: id => saved.open(id, true, screen)
            }
            Item {
                objectName: "study-clear-recent"
                visible: saved.recent.length > 0
                width: parent.width
                height: 40
                Accessible.role: Accessible.Button
                Accessible.name: "مسح القائمة"
                Accessible.onPressAction: saved.clearRecent()
                Row {
                    anchors.centerIn: parent
                    spacing: 8
                    FaIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        glyph: 0xF2ED
                        regular: true
                        size: 13
                        color: AppColors.textSecondary
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "مسح القائمة"
                        textFormat: Text.PlainText
                        font.family: AppTheme.current.font.family
                        font.pixelSize: 14
                        color: AppColors.textSecondary
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: saved.clearRecent()
                }
            }
        }
    }
}
