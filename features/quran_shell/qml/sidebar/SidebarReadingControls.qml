import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Settings
import Qirfa.QuranShell
import Qirfa.QuranShell.Commands
import Qirfa.Quran.Chrome

// The sidebar's reading controls: the continuous-scroll switch and the auto-scroll row of the
// registered reader. Starting auto-scroll brings the mushaf forward first; stopping it never
// switches tabs.
Column {
    id: controls

    signal activateRequested()

    readonly property var status: DesktopReaderCommands.autoScroll

    spacing: 6

    // The switch row: a tap anywhere flips it.
    Rectangle {
        id: switchRow
        objectName: "continuousScrollRow"
        width: controls.width
        height: 44
        radius: 10
        color: AppColors.chrome.inkWash(0.05)
        readonly property bool value: SettingsController.readerSinglePage
        Accessible.role: Accessible.CheckBox
        Accessible.name: "التمرير المستمر"
        Accessible.checked: value

        FaIcon {
            id: scrollIcon
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            glyph: 0xF70E
            size: 14
            color: AppColors.accent
        }
        Text {
            anchors.right: scrollIcon.left
            anchors.rightMargin: 10
            anchors.left: toggle.right
            anchors.leftMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: "التمرير المستمر"
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignRight
            elide: Text.ElideRight
            color: AppColors.textPrimary
            font.family: AppTheme.current.font.family
            font.pixelSize: 14
            font.weight: 600
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: SettingsController.setReaderSinglePage(!switchRow.value)
        }
        QirfaAdaptiveSwitch {
            id: toggle
            objectName: "continuousScrollSwitch"
            anchors.left: parent.left
            anchors.leftMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            value: switchRow.value
            onSwitched: on => SettingsController.setReaderSinglePage(on)
        }
    }

    ReaderAutoScrollRow {
        objectName: "sidebarAutoScroll"
        visible: controls.status !== null
        width: controls.width
        dark: AppColors.isDark
        running: controls.status ? controls.status.running : false
        level: controls.status ? controls.status.level : 0
        toggleAction: () => {
            if (!running)
                controls.activateRequested()
            DesktopReaderCommands.toggleAutoScroll()
        }
        slowerAction: () => DesktopReaderCommands.changeAutoScrollLevel(-1)
        fasterAction: () => DesktopReaderCommands.changeAutoScrollLevel(1)
    }
}
