import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Layout
import Qirfa.L10n
import Qirfa.QuranShell
import Qirfa.QuranShell.Commands
import Qirfa.SettingsScreens

// The home screen: five tabs (mushaf, study, reciters, saved, settings), all kept alive, one
// shown. On the desktop the content lane fills the window left of the sidebar, under the Ctrl
// shortcuts and the reader keys; every tab switch goes through QuranShellState.applyPageIndex.
Rectangle {
    id: shell

    readonly property alias shellModel: shellState
    readonly property Item contentLane: lane
    readonly property Item sidebar: desktopSidebar
    readonly property var tabViews: [readerTab, studyTab, recitersTab, savedTab, settingsTab]

    color: AppColors.background

    QuranShellState {
        id: shellState
        english: AppL10n.languageCode.startsWith("en")
        windowWidth: shell.width
        sidebarShown: true
    }

    Component.onCompleted: {
        shellState.start()
        ShellGallery.seedSavedPages()
    }
    Component.onDestruction: shellState.leave()

    DesktopMenuBar {
        anchors.fill: parent
        labels: shellState.labels
        onTabSelected: tab => shellState.applyPageIndex(tab)
        onSidebarToggled: shellState.toggleSidebarCollapsed()
        onSearchRequested: ShellNavigation.push("/quran/search")

        ReaderKeyboardShortcuts {
            id: readerKeys
            anchors.fill: parent
            bindingsEnabled: shellState.index === 0
            // While another route covers the shell, coming back to the mushaf tab keeps focus.
            routeCurrent: shell.StackView.view === null || shell.StackView.status === StackView.Active

            DesktopSidebar {
                id: desktopSidebar
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                anchors.right: parent.right
                destinations: shellState.destinations
                selectedIndex: shellState.index
                collapsed: shellState.sidebarCollapsed
                dimmed: DesktopSidebarRules.dimmed(shellState.index, DesktopReaderFlags.selectionActive)
                onSelected: index => shellState.applyPageIndex(index)
                onToggleRequested: shellState.toggleSidebarCollapsed()
                lowerSection: Component {
                    SidebarLowerSection { shellState: shell.shellModel }
                }
            }

            // The area left of the sidebar, whatever the application's mirroring; the lane
            // inside mirrors its own anchors.
            Item {
                id: laneArea
                LayoutMirroring.enabled: false
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                anchors.left: parent.left
                anchors.right: desktopSidebar.left

                ContentLane {
                    id: lane
                    anchors.fill: parent
                    LayoutMirroring.enabled: true
                    LayoutMirroring.childrenInherit: true

                    ShellReaderTab {
                        id: readerTab
                        anchors.fill: parent
                        visible: shellState.index === 0
                        shellState: shellState
                        laneWidth: lane.width
                    }
                    ShellTabPlaceholder {
                        id: studyTab
                        anchors.fill: parent
                        visible: shellState.index === 1
                        viewKey: "tools-tab"
                        title: shellState.labels[1]
                    }
                    ShellTabPlaceholder {
                        id: recitersTab
                        anchors.fill: parent
                        visible: shellState.index === 2
                        viewKey: "reciters-tab"
                        title: shellState.labels[2]
                    }
                    SavedPagesScreen {
                        id: savedTab
                        anchors.fill: parent
                        visible: shellState.index === 3
                        active: shellState.index === 3
                        onChanged: shellState.noteBookmarksChanged()
                        onOpenPage: page => shellState.openPage(page)
                    }
                    QuranSettingsScreen {
                        id: settingsTab
                        anchors.fill: parent
                        visible: shellState.index === 4
                    }
                }
            }
        }
    }
}
