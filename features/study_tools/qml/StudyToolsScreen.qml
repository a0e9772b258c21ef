import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Layout
import Qirfa.Search
import Qirfa.StudyTools

// The study tab: the large title, the search field, and under them the body the hub's state
// chooses (the shelves of tool groups while the field is empty, else the spinner, the results,
// nothing found or the hint to keep typing), cross-faded over 200 ms whenever its key changes;
// the incoming body's glass shows once its fade is done. Everything sits in the lane centred
// by the tab layout's padding; the shelves and results end 112 above the bottom inset, room
// for the phone layout's floating bar.
Rectangle {
    id: screen
    objectName: "tools-tab"
    readonly property string viewKey: "tools-tab"
    property real safeTop: 0
    property real safeBottom: 0
    readonly property alias hubState: hub
    readonly property Item field: search.field ? search.field.input : null
    readonly property string bodyKey: hub.bodyKey
    readonly property real laneMargin: TabLayout.centredContentHPad(ContentLane.width, 16)
    readonly property Item currentBody: bodies.count > 0 ? bodyRepeater.itemAt(bodies.count - 1) : null
    readonly property int bodyCount: bodies.count

    color: AppColors.background
    Accessible.name: "أدوات الدراسة"

    StudyToolsHubState {
        id: hub
        view: screen
        onBodyChanged: screen.swapBody()
    }
    Component.onCompleted: swapBody()
    Component.onDestruction: hub.stop()

    // Takes the focus from the field when the list is dragged (the keyboard closes).
    Item {
        id: screenFocus
        objectName: "hub-focus"
    }

    SafeAreaEdgeFades {
        anchors.fill: parent
        fadeColor: AppColors.background
        fadeTop: true
        fadeBottom: true
        extent: 22
        surroundingTop: screen.safeTop
        surroundingBottom: screen.safeBottom
        windowTop: screen.safeTop
        windowBottom: screen.safeBottom

        Column {
            id: header
            anchors.top: parent.top
            anchors.topMargin: screen.safeTop
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: screen.laneMargin
            anchors.rightMargin: screen.laneMargin

            ShellLargeTitle {
                width: parent.width
                title: "أدوات الدراسة"
                color: AppColors.textPrimary
                bottomSpacing: 16
            }
            GlassSearchField {
                id: search
                width: parent.width
                height: 46
                controller: screen.field
                focusItem: screen.field
                placeholderColor: AppColors.textSecondary
                fieldBuilder: SearchPillField {
                    hint: "ابحث في الأدوات والمصحف..."
                    onEdited: text => hub.textEdited(text)
                    onCleared: hub.clear()
                }
            }
            Item { width: 1; height: 8 }
        }

        Item {
            id: bodyHost
            anchors.top: header.bottom
            anchors.bottom: parent.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            clip: true

            Repeater {
                id: bodyRepeater
                model: ListModel { id: bodies }
                delegate: GlassFade {
                    id: body
                    required property string key
                    required property string kind
                    required property bool leaving
                    property bool entered: false
                    objectName: key
                    width: bodyHost.width
                    height: bodyHost.height
                    duration: 200
                    shown: entered && !leaving
                    Component.onCompleted: Qt.callLater(() => body.entered = true)
                    // Gone once faded out; a body that never started to come in goes at once.
                    onRunningChanged: if (!running && leaving) screen.dropBody(key)
                    onLeavingChanged: if (leaving && !running && progress === 0) screen.dropBody(key)

                    Loader {
                        width: body.width
                        height: body.height
                        sourceComponent: body.kind === "shelves" ? shelvesBody
                                       : body.kind === "loading" ? loadingBody
                                       : body.kind === "results" ? resultsBody
                                       : body.kind === "short" ? shortBody
                                       : noneBody
                    }
                }
            }
        }
    }

    function swapBody() {
        const key = hub.bodyKey
        if (bodies.count > 0 && bodies.get(bodies.count - 1).key === key)
            return
        for (let i = 0; i < bodies.count; ++i)
            bodies.setProperty(i, "leaving", true)
        bodies.append({ key: key, kind: hub.bodyKind, leaving: false })
    }
    function dropBody(key) {
        for (let i = 0; i < bodies.count; ++i) {
            if (bodies.get(i).key === key && bodies.get(i).leaving) {
                bodies.remove(i)
                return
            }
        }
    }

    Component {
        id: shelvesBody
        Flickable {
            objectName: "shelves-list"
            contentWidth: width
            contentHeight: shelfColumn.height + screen.safeBottom + 112
            boundsBehavior: Flickable.DragAndOvershootBounds
            onMovementStarted: screenFocus.forceActiveFocus()
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

            Column {
                id: shelfColumn
                anchors.left: parent.left
                anchors.leftMargin: screen.laneMargin
                width: parent.width - 2 * screen.laneMargin
                spacing: 22

                // The last and saved study places, from their own room when the program has it.
                Loader {
                    objectName: "hub-marks-slot"
                    width: parent.width
                    source: "qrc:/qt/qml/Qirfa/StudyTools/Places/qml/StudyHubMarks.qml"
                    visible: status === Loader.Ready
                }
                StudyToolGroups {
                    id: shelves
                    objectName: "shelf-groups"
                    width: parent.width
                    hub: screen.hubState
                    onOpened: name => hub.openTool(name)
                }
            }
        }
    }
    Component {
        id: loadingBody
        Item {
            FaIcon {
                objectName: "hub-spinner"
                anchors.centerIn: parent
                glyph: 0xF1CE
                size: 28
                color: AppColors.accent
                RotationAnimator on rotation { from: 0; to: 360; duration: 900; loops: Animation.Infinite; running: true }
            }
        }
    }
    Component {
        id: resultsBody
        SearchResultsView {
            results: hub.results
            horizontalInset: screen.laneMargin
            bottomInset: screen.safeBottom + 112
            onDragStarted: screenFocus.forceActiveFocus()
        }
    }
    Component {
        id: shortBody
        SearchEmptyState {
            title: "تابع الكتابة"
            message: "حرفان يكفيان لنبدأ."
            icon: 0xF11C
            regularIcon: true
            color: AppColors.textSecondary
        }
    }
    Component {
        id: noneBody
        SearchEmptyState {
            title: hub.noResultsTitle
            message: hub.noResultsMessage
            icon: 0xF010
            color: AppColors.textSecondary
        }
    }
}
