import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Layout
import Qirfa.Search

// The universal search: the field in its glass frame with the close button beside it, and
// under them the body the state chooses (recent searches or the start panel, the hint, the
// spinner, the results, nothing found), swapped by key over 220 ms. The field has the focus
// when the screen opens; a tap elsewhere gives the focus to the screen, so Escape still leaves.
// Route "/quran/search"; the reader's search bar passes returnToReader.
FocusScope {
    id: screen
    objectName: "quranSearchScreen"
    property bool returnToReader: false
    readonly property alias searchState: searchState
    readonly property Item field: search.field ? search.field.input : null
    readonly property string bodyKey: searchState.bodyKey
    readonly property Item currentBody: bodies.count > 0 ? bodyRepeater.itemAt(bodies.count - 1) : null

    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true
    Accessible.name: "quranSearch"

    QuranSearchScreenState {
        id: searchState
        view: screen
        returnToReader: screen.returnToReader
        onFieldTextRequested: text => {
            screen.field.text = text
            screen.field.cursorPosition = text.length
        }
        onBodyChanged: screen.swapBody()
    }

    function close() {
        SearchScreenNavigation.close()
    }
    function giveFocusToScreen() {
        searchState.pressed = false
        screenFocus.forceActiveFocus()
    }

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Escape) {
            event.accepted = true
            screen.close()
        }
    }

    Component.onCompleted: {
        searchState.start()
        swapBody()
        screen.field.forceActiveFocus()
    }
    Component.onDestruction: searchState.stop()

    Rectangle {
        anchors.fill: parent
        color: AppColors.background
    }
    // Holds the focus away from the field (the keyboard closes); its keys reach the screen.
    Item {
        id: screenFocus
        objectName: "screenFocus"
        activeFocusOnTab: false
    }
    // A tap outside the field.
    MouseArea {
        anchors.fill: parent
        onPressed: mouse => {
            screen.giveFocusToScreen()
            mouse.accepted = false
        }
    }

    SafeAreaEdgeFades {
        anchors.fill: parent
        fadeColor: AppColors.background

        Item {
            id: column
            readonly property bool compactLandscape: TabLayout.isCompactLandscape(screen.width, screen.height)
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width, TabLayout.tabBodyWidth(screen.width, screen.height))
            height: parent.height

            Item {
                id: topRow
                anchors.top: parent.top
                anchors.topMargin: column.compactLandscape ? 6 : 8
                anchors.right: parent.right
                anchors.left: parent.left
                anchors.rightMargin: 14
                anchors.leftMargin: 14
                height: 48

                GlassSearchField {
                    id: search
                    anchors.left: parent.left
                    anchors.right: closeButton.left
                    anchors.rightMargin: 6
                    anchors.verticalCenter: parent.verticalCenter
                    height: 46
                    controller: screen.field
                    focusItem: screen.field
                    placeholderColor: AppColors.textSecondary
                    fieldBuilder: SearchPillField {
                        hint: "آية، سورة، أداة، أو قارئ..."
                        pressed: searchState.pressed
                        trailingSlot: Item {
                            objectName: "no-voice-search"
                            anchors.fill: parent
                        }
                        onEdited: text => searchState.textEdited(text)
                        onSubmitted: text => searchState.submit(text)
                        onCleared: searchState.clear()
                        onTapped: searchState.pressed = true
                    }
                }
                QirfaAdaptiveIconButton {
                    id: closeButton
                    objectName: "closeSearch"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    diameter: 42
                    iconSize: 20
                    glyph: 0xF00D
                    tooltip: "إغلاق"
                    pressAction: () => screen.close()
                }
            }

            Item {
                id: bodyHost
                anchors.top: topRow.bottom
                anchors.topMargin: 10
                anchors.bottom: parent.bottom
                anchors.right: parent.right
                anchors.left: parent.left
                clip: true

                Repeater {
                    id: bodyRepeater
                    model: ListModel { id: bodies }
                    delegate: Item {
                        id: body
                        required property string key
                        required property string kind
                        required property bool leaving
                        objectName: key
                        width: bodyHost.width
                        height: bodyHost.height
                        opacity: 0
                        y: height * 0.025
                        Component.onCompleted: enter.start()
                        onLeavingChanged: if (leaving) { enter.stop(); leave.start() }
                        ParallelAnimation {
                            id: enter
                            NumberAnimation { target: body; property: "opacity"; to: 1; duration: 220; easing.type: Easing.OutCubic }
                            NumberAnimation { target: body; property: "y"; to: 0; duration: 220; easing.type: Easing.OutCubic }
                        }
                        SequentialAnimation {
                            id: leave
                            ParallelAnimation {
                                NumberAnimation { target: body; property: "opacity"; to: 0; duration: 220; easing.type: Easing.InCubic }
                                NumberAnimation { target: body; property: "y"; to: body.height * 0.025; duration: 220; easing.type: Easing.InCubic }
                            }
                            ScriptAction { script: screen.dropBody(body.key) }
                        }
                        Loader {
                            anchors.fill: parent
                            sourceComponent: body.kind === "loading" ? loadingBody
                                           : body.kind === "empty" ? emptyBody
                                           : body.kind === "short" ? shortBody
                                           : body.kind === "results" ? resultsBody
                                           : noResultsBody
                        }
                    }
                }
            }
        }
    }

    function swapBody() {
        const key = searchState.bodyKey
        if (bodies.count > 0 && bodies.get(bodies.count - 1).key === key)
            return
        for (let i = 0; i < bodies.count; ++i)
            bodies.setProperty(i, "leaving", true)
        bodies.append({ key: key, kind: searchState.bodyKind, leaving: false })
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
        id: loadingBody
        Item {
            FaIcon {
                objectName: "searchSpinner"
                anchors.centerIn: parent
                glyph: 0xF1CE
                size: 28
                color: AppColors.accent
                RotationAnimator on rotation { from: 0; to: 360; duration: 900; loops: Animation.Infinite; running: true }
            }
        }
    }
    Component {
        id: emptyBody
        Item {
            SearchHistoryList {
                anchors.fill: parent
                visible: searchState.history.length > 0
                queries: searchState.history
                onSearchAgain: query => searchState.searchAgain(query)
                onForget: query => searchState.forget(query)
                onClearAll: searchState.clearHistory()
            }
            SearchEmptyState {
                objectName: "startPanel"
                anchors.fill: parent
                visible: searchState.history.length === 0
                title: "ابحث في المصحف كله"
                message: "آيات وسور وأجزاء وأثمان، أدوات الدراسة، التفاسير، والقرّاء."
                icon: 0xF14E
                regularIcon: true
                glyph: "quranSearch"
                color: AppColors.textSecondary
            }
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
        id: resultsBody
        SearchResultsView {
            results: searchState.results
            onDragStarted: screen.giveFocusToScreen()
        }
    }
    Component {
        id: noResultsBody
        SearchEmptyState {
            title: searchState.noResultsTitle
            message: searchState.noResultsMessage
            icon: 0xF010
            color: AppColors.textSecondary
        }
    }
}
