import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.L10n
import Qirfa.QuranShell
import Qirfa.SettingsScreens

// The home screen: five tabs (mushaf, study, reciters, saved, settings), all kept alive, one
// shown. On the desktop the content lane fills the window under the Ctrl shortcuts and the
// reader keys; every tab switch goes through QuranShellState.applyPageIndex.
Rectangle {
    id: shell

    readonly property alias shellModel: shellState
    readonly property Item contentLane: lane
    readonly property var tabViews: [readerTab, studyTab, recitersTab, savedTab, settingsTab]

    color: AppColors.background

    QuranShellState {
        id: shellState
        english: AppL10n.languageCode.startsWith("en")
        windowWidth: shell.width
        sidebarShown: false
    }

    Component.onCompleted: shellState.start()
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
                ShellTabPlaceholder {
                    id: savedTab
                    anchors.fill: parent
                    visible: shellState.index === 3
                    viewKey: "bookmarks-tab"
                    title: shellState.labels[3]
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
