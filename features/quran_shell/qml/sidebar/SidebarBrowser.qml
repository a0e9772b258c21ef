import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.QuranShell

// The sidebar's browser of surahs, juz, hizbs and thumuns: a mode picker over one list per
// mode, each with its own scroll. The current entry follows the reader: the list is centred
// on it at once when first shown and on every mode switch, and glides to it over 220 ms when
// the reader moves to an entry that is partly hidden. A tap jumps, then `jumped` follows.
Item {
    id: browser

    property int mode: 0
    signal modeRequested(int mode)
    signal jumped()

    readonly property var lists: [surahList, juzList, hizbList, thumunList]
    readonly property bool available: surahModel.available

    visible: available

    SidebarSectionHeader {
        id: header
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        title: "التنقّل"
    }

    // The mode picker: four equal segments in a pill-shaped track.
    Rectangle {
        id: picker
        anchors.top: header.bottom
        anchors.topMargin: 4
        anchors.left: parent.left
        anchors.right: parent.right
        height: 30
        radius: height / 2
        color: AppColors.chrome.inkWash(0.06)
        Row {
            anchors.fill: parent
            anchors.margins: 3
            layoutDirection: Qt.RightToLeft
            Repeater {
                model: surahModel.modeLabels
                delegate: Rectangle {
                    required property string modelData
                    required property int index
                    objectName: "browseMode" + index
                    width: (picker.width - 6) / 4
                    height: picker.height - 6
                    radius: height / 2
                    color: index === browser.mode ? AppColors.chrome.accentWash(0.18) : "transparent"
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData
                    Accessible.selected: index === browser.mode
                    Text {
                        anchors.centerIn: parent
                        text: modelData
                        textFormat: Text.PlainText
                        color: index === browser.mode ? AppColors.accent : AppColors.textSecondary
                        font.family: AppTheme.current.font.family
                        font.pixelSize: 11
                        font.weight: 700
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: browser.modeRequested(index)
                    }
                }
            }
        }
    }

    Item {
        id: listArea
        anchors.top: picker.bottom
        anchors.topMargin: 6
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right

        SidebarBrowseList { id: surahList; modeIndex: 0; model: SidebarBrowserModel { id: surahModel; mode: 0 } }
        SidebarBrowseList { id: juzList; modeIndex: 1; model: SidebarBrowserModel { mode: 1 } }
        SidebarBrowseList { id: hizbList; modeIndex: 2; model: SidebarBrowserModel { mode: 2 } }
        SidebarBrowseList { id: thumunList; modeIndex: 3; model: SidebarBrowserModel { mode: 3 } }

        // The mode's data is not loaded yet.
        BusyIndicator {
            objectName: "browseSpinner"
            anchors.centerIn: parent
            width: 18
            height: 18
            running: visible
            visible: browser.lists[browser.mode].count === 0
        }
    }

    component SidebarBrowseList: ListView {
        id: list
        property int modeIndex: 0
        readonly property bool shown: modeIndex === browser.mode
        property bool placed: false

        objectName: "browseList" + modeIndex
        anchors.fill: parent
        visible: shown
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        spacing: 1
        reuseItems: true
        cacheBuffer: 200

        delegate: Component {
            SidebarBrowseRow {
                width: list.width
                onTapped: list.model.activate(index)
            }
        }

        // Shown afresh (first show or a mode switch): centred at once, after the frame.
        onShownChanged: {
            if (!shown)
                placed = false
            place()
        }
        onCountChanged: place()
        Component.onCompleted: place()

        function place() {
            if (!shown || placed || count === 0)
                return
            placed = true
            Qt.callLater(() => reveal(true))
        }

        function reveal(instant) {
            const i = model.currentIndex
            if (!shown || i < 0)
                return
            const item = itemAtIndex(i)
            const action = model.revealAction(instant, item !== null,
                item ? item.y : 0, item ? item.y + item.height : 0, contentY, contentY + height)
            if (action === SidebarBrowserModel.RevealNone)
                return
            glide.stop()
            if (action === SidebarBrowserModel.RevealCentre) {
                positionViewAtIndex(i, ListView.Center)
                return
            }
            const from = contentY
            positionViewAtIndex(i, ListView.Center)
            const to = contentY
            contentY = from
            glide.from = from
            glide.to = to
            glide.start()
        }

        NumberAnimation {
            id: glide
            target: list
            property: "contentY"
            duration: 220
            easing.type: Easing.OutCubic
        }

        Connections {
            target: list.model
            function onPositionMoved() { Qt.callLater(() => list.reveal(false)) }
            function onJumped() { browser.jumped() }
        }
    }
}
