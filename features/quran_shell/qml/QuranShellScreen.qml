import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Layout
import Qirfa.L10n
import Qirfa.Kit
import Qirfa.QuranShell
import Qirfa.QuranShell.Commands
import Qirfa.SettingsScreens
import Qirfa.StudyTools

// The home screen: five tabs (mushaf, study, reciters, saved, settings), one shown. The mushaf
// is built with the shell; every other tab on its first showing, then kept alive with its state; every tab switch goes through QuranShellState.applyPageIndex. On the desktop the
// content lane fills the window left of the sidebar, under the Ctrl shortcuts and the reader
// keys. Elsewhere (on this platform only in the phone test mode) a window whose shorter side
// is at least 600 gets the tablet layout (the floating rail), a smaller one the phone layout
// (the bottom bar and the floating player). The tabs move between layouts and keep their state.
// The phone and tablet layouts are named by file, not by type: a type named in this file is
// compiled with it at start, and with it every type it names in turn, shown or not, and the
// desktop shows neither. The tabs stay named: compiled on their first showing, each took up to
// a frame or more longer to show.
Rectangle {
    id: shell

    // The platform flag; tests choose the other layouts with it.
    property bool desktop: KitRules.isDesktop()
    // The window's safe-area insets and bottom view padding: none on this platform.
    property real safeTop: 0
    property real safeBottom: 0
    property real safeRight: 0
    property real bottomViewPadding: 0

    readonly property alias shellModel: shellState
    readonly property Item contentLane: lane
    readonly property Item sidebar: desktopLoader.item ? desktopLoader.item.sidebar : null
    // The tabs' views, null for a tab not shown yet; and their pages, always there.
    readonly property var tabViews: [readerTab, studyView.item, recitersView.item, savedView.item, settingsView.item]
    readonly property var tabPages: [readerPage, studyPage, recitersPage, savedPage, settingsPage]
    readonly property int layoutKind: ShellLayoutRules.kind(desktop, width, height)
    readonly property bool navInLayout: ShellLayoutRules.navShown(layoutKind, width, height)
    readonly property Item phoneLayout: phoneLoader.item
    readonly property Item tabletLayout: tabletLoader.item
    readonly property color barColor: ShellLayoutRules.barColorFor(AppColors.isDark, shellState.index,
                                                                   AppColors.background, AppColors.surface)
    readonly property var barItems: ShellLayoutRules.items(shellState.english)
    // The tabs' and the reader's insets in the layout in use, as {left, top, right, bottom}.
    readonly property var tabInsets: tabletLayout ? tabletLayout.tabInsets : ({ left: 0, top: 0, right: 0, bottom: 0 })
    readonly property var readerInsets: tabletLayout ? tabletLayout.readerInsets : tabInsets

    color: AppColors.background

    QuranShellState {
        id: shellState
        english: AppL10n.languageCode.startsWith("en")
        windowWidth: shell.width
        windowHeight: shell.height
        sidebarShown: shell.desktop
        guideNavHeight: ShellLayoutRules.guideHeight(shell.layoutKind, shell.width, shell.height, shell.bottomViewPadding)
    }

    // The phone layout lifts toasts above its bar; the others keep them at the bottom.
    Binding {
        target: AppToast
        property: "bottomLift"
        value: ShellLayoutRules.toastLiftFor(shell.layoutKind, shell.width, shell.height)
        when: !shell.desktop
        restoreMode: Binding.RestoreValue
    }

    // A search hit handed the user over to the reader.
    Connections {
        target: ShellNavigation
        function onMushafTabRequested() { shellState.applyPageIndex(0) }
    }

    Component.onCompleted: {
        shellState.start()
        ShellGallery.seedSavedPages()
    }
    Component.onDestruction: {
        shellState.leave()
        if (!shell.desktop)
            AppToast.bottomLift = 0
    }

    Loader {
        id: desktopLoader
        anchors.fill: parent
        active: shell.desktop
        sourceComponent: Component {
            DesktopMenuBar {
                id: desktopRoot
                readonly property Item laneHost: laneArea
                readonly property Item sidebar: desktopSidebar

                labels: shellState.labels
                onTabSelected: tab => shellState.applyPageIndex(tab)
                onSidebarToggled: shellState.toggleSidebarCollapsed()
                onSearchRequested: ShellNavigation.push("/quran/search")

                ReaderKeyboardShortcuts {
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

                    // The area left of the sidebar, whatever the application's mirroring; the
                    // lane inside mirrors its own anchors.
                    Item {
                        id: laneArea
                        LayoutMirroring.enabled: false
                        anchors.top: parent.top
                        anchors.bottom: parent.bottom
                        anchors.left: parent.left
                        anchors.right: desktopSidebar.left
                    }
                }
            }
        }
    }

    Loader {
        id: phoneLoader
        anchors.fill: parent
        active: shell.layoutKind === ShellLayoutRules.phoneKind
        Component.onCompleted: setSource(Qt.resolvedUrl("phone/ShellPhoneLayout.qml"), {
            shellState: Qt.binding(() => shell.shellModel),
            navInLayout: Qt.binding(() => shell.navInLayout),
            barHeight: Qt.binding(() => ShellLayoutRules.barHeight(shell.bottomViewPadding)),
            barColor: Qt.binding(() => shell.barColor),
            barItems: Qt.binding(() => shell.barItems)
        })
    }

    Loader {
        id: tabletLoader
        anchors.fill: parent
        active: shell.layoutKind === ShellLayoutRules.tabletKind
        Component.onCompleted: setSource(Qt.resolvedUrl("phone/ShellTabletLayout.qml"), {
            shellState: Qt.binding(() => shell.shellModel),
            barItems: Qt.binding(() => shell.barItems),
            safeTop: Qt.binding(() => shell.safeTop),
            safeBottom: Qt.binding(() => shell.safeBottom),
            safeRight: Qt.binding(() => shell.safeRight)
        })
    }

    // The five tabs, laid out right to left in the host of the layout in use. Each but the
    // mushaf waits behind a Loader until first shown (the start-up builds only the reader).
    ContentLane {
        id: lane
        parent: desktopLoader.item ? desktopLoader.item.laneHost
              : phoneLoader.item ? phoneLoader.item.tabHost
              : tabletLoader.item ? tabletLoader.item.tabHost : shell
        anchors.fill: parent
        LayoutMirroring.enabled: true
        LayoutMirroring.childrenInherit: true

        readonly property bool clearanceActive: shell.layoutKind === ShellLayoutRules.phoneKind
                                                && shellState.playerAccessory.queueActive

        ShellTabPage {
            id: readerPage
            anchors.fill: parent
            // In tablet portrait the reader spans the rail's side too.
            anchors.leftMargin: shell.readerInsets.left - shell.tabInsets.left
            anchors.rightMargin: shell.readerInsets.right - shell.tabInsets.right
            tab: 0
            current: shellState.index
            ShellReaderTab {
                id: readerTab
                anchors.fill: parent
                shellState: shellState
                isDesktop: shell.desktop
                laneWidth: width
            }
        }
        ShellTabPage {
            id: studyPage
            anchors.fill: parent
            tab: 1
            current: shellState.index
            clearanceActive: lane.clearanceActive && ShellLayoutRules.clearsPlayer(tab)
            Loader {
                id: studyView
                anchors.fill: parent
                active: studyPage.visited
                sourceComponent: Component { StudyToolsScreen {} }
            }
        }
        ShellTabPage {
            id: recitersPage
            anchors.fill: parent
            tab: 2
            current: shellState.index
            clearanceActive: lane.clearanceActive && ShellLayoutRules.clearsPlayer(tab)
            Loader {
                id: recitersView
                anchors.fill: parent
                active: recitersPage.visited
                sourceComponent: Component { QuranRecitersScreen { desktop: shell.desktop } }
            }
        }
        ShellTabPage {
            id: savedPage
            anchors.fill: parent
            tab: 3
            current: shellState.index
            clearanceActive: lane.clearanceActive && ShellLayoutRules.clearsPlayer(tab)
            Loader {
                id: savedView
                anchors.fill: parent
                active: savedPage.visited
                sourceComponent: Component {
                    SavedPagesScreen {
                        active: shellState.index === 3
                        onChanged: shellState.noteBookmarksChanged()
                        onOpenPage: page => shellState.openPage(page)
                    }
                }
            }
        }
        ShellTabPage {
            id: settingsPage
            anchors.fill: parent
            tab: 4
            current: shellState.index
            clearanceActive: lane.clearanceActive && ShellLayoutRules.clearsPlayer(tab)
            Loader {
                id: settingsView
                anchors.fill: parent
                active: settingsPage.visited
                sourceComponent: Component { QuranSettingsScreen {} }
            }
        }
    }
}
