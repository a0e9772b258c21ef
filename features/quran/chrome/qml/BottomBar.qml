import QtQuick
import QtQuick.Window
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Guide
import Qirfa.Quran.Ticker
import Qirfa.Quran.Chrome

// The reader's bottom bar: the page ticker in a lane aligned with the shell's tab bar, the
// side controls beside it (faded out and ignoring input while the ticker is open), the
// auto-scroll row and the player below. Portrait and tablet landscape stack these; a
// landscape phone has the settings and recitation-list actions around the auto-scroll row
// and no player. Empty off the content pages. The reader binds the ticker's values in and
// reads `previewPage` and `tickerOpen` out.
Item {
    id: bar
    property var controller: null
    property var jumpToPage: null
    property var pagerPosition: null
    property var cue: null
    property var marks: null
    property var pageChrome: null
    property var openRecitationList: null
    property var openSettings: null
    property Component player: null
    property Component leadingAside: null
    property Component trailingAside: null
    property Component autoScrollRow: null
    property bool showTicker: true
    // False while the reader is out of view or its route is not current.
    property bool routeCurrent: true
    property real safeBottom: 0
    property real windowWidth: Window.window ? Window.window.width : width
    property real windowHeight: Window.window ? Window.window.height : height
    signal marksNeeded()

    readonly property bool contentPage: controller !== null && controller.isContentPage
    readonly property bool landscape: windowWidth > windowHeight
    readonly property bool tablet: AppBreakpoints.isTablet(windowWidth, windowHeight)
    readonly property string layout: landscape ? (tablet ? "tabletLandscape" : "phoneLandscape") : "portrait"
    readonly property real s: ReaderChromeLayout.tabletScale(windowWidth, windowHeight)
    readonly property bool tickerShown: layout !== "portrait" || showTicker
    readonly property bool hasAsides: layout !== "phoneLandscape" && (leadingAside !== null || trailingAside !== null)
    readonly property MushafPageTicker ticker: tickerItem
    readonly property var previewPage: tickerItem.previewPage
    readonly property bool tickerOpen: tickerItem.tickerOpen

    // A headless ticker (no capsule) named `key`, for a host that places the ticker itself.
    function pageTicker(key, parentItem) {
        return headlessTicker.createObject(parentItem ? parentItem : bar, { objectName: key })
    }

    visible: contentPage
    implicitHeight: contentPage ? wrap.implicitHeight : 0

    Component {
        id: headlessTicker
        MushafPageTicker {
            headless: true
            page: bar.controller ? bar.controller.currentPage : 1
            surahName: bar.controller ? bar.controller.surahName : ""
            pagerPosition: bar.pagerPosition
            cue: bar.cue
            marks: bar.marks
            pageChrome: bar.pageChrome
            s: bar.s
            routeCurrent: bar.routeCurrent
            onJumpRequested: page => { if (typeof bar.jumpToPage === "function") bar.jumpToPage(page) }
            onMarksNeeded: bar.marksNeeded()
        }
    }

    component Aside: GlassFade {
        id: aside
        property Component source: null
        duration: 160
        shown: !bar.tickerOpen
        enabled: !bar.tickerOpen
        visible: source !== null
        width: visible ? asideLoader.width : 0
        height: asideLoader.height
        Loader { id: asideLoader; sourceComponent: aside.source }
    }

    ReaderChromeEdgeWrap {
        id: wrap
        anchors.fill: parent
        color: AppColors.background
        contentInsets: ({ left: 0, top: (bar.landscape ? 6 : 8) * bar.s, right: 0, bottom: (bar.landscape ? 8 : 7) * bar.s })
        // Its top border fades with the overview.
        borderColor: AppColors.isDark ? Qt.rgba(1, 1, 1, 0.12) : Qt.rgba(0, 0, 0, 0.08)
        borderWidth: 1
        topBorderOnly: true

        Column {
            id: column
            width: parent.width

            TabBarAlignedLane {
                id: lane
                width: column.width
                height: implicitHeight
                visible: bar.tickerShown
                side: 16 * bar.s
                insetTop: (bar.landscape ? 5 : 7) * bar.s
                insetBottom: (bar.landscape ? 6 : 5) * bar.s

                Item {
                    id: tickerRow
                    width: lane.laneScope.width
                    height: tickerItem.implicitHeight
                    LayoutMirroring.enabled: false
                    LayoutMirroring.childrenInherit: true
                    Aside {
                        id: leading
                        objectName: "leadingAside"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        source: bar.hasAsides ? bar.leadingAside : null
                    }
                    Aside {
                        id: trailing
                        objectName: "trailingAside"
                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter
                        source: bar.hasAsides ? bar.trailingAside : null
                    }
                    MushafPageTicker {
                        id: tickerItem
                        anchors.right: leading.left
                        anchors.left: trailing.right
                        page: bar.controller ? bar.controller.currentPage : 1
                        surahName: bar.controller ? bar.controller.surahName : ""
                        pagerPosition: bar.pagerPosition
                        cue: bar.cue
                        marks: bar.marks
                        pageChrome: bar.pageChrome
                        s: bar.s
                        routeCurrent: bar.routeCurrent && bar.tickerShown && bar.contentPage
                        GuideTarget.key: "reader.slider"
                        onJumpRequested: page => { if (typeof bar.jumpToPage === "function") bar.jumpToPage(page) }
                        onMarksNeeded: bar.marksNeeded()
                    }
                }
            }

            // Portrait and tablet landscape: the auto-scroll row and the player, each in the gutter.
            Item {
                width: column.width
                height: 8
                visible: bar.layout !== "phoneLandscape" && bar.autoScrollRow !== null
            }
            TabBarAligned {
                width: column.width
                height: implicitHeight
                side: 16 * bar.s
                visible: bar.layout !== "phoneLandscape" && bar.autoScrollRow !== null
                Loader {
                    objectName: "autoScrollSlot"
                    width: parent.width
                    sourceComponent: bar.autoScrollRow
                    onLoaded: item.width = Qt.binding(() => width)
                }
            }
            TabBarAligned {
                width: column.width
                height: implicitHeight
                side: 16 * bar.s
                visible: bar.layout !== "phoneLandscape" && bar.player !== null
                ReaderModeSlot {
                    objectName: "playerSlot"
                    width: parent.width
                    sourceComponent: bar.player
                    GuideTarget.key: "reader.player"
                }
            }

            // Landscape phone: settings, the auto-scroll row and the recitation list.
            Item {
                width: column.width
                height: 4
                visible: bar.layout === "phoneLandscape"
            }
            TabBarAligned {
                width: column.width
                height: implicitHeight
                side: 16 * bar.s
                visible: bar.layout === "phoneLandscape"
                Item {
                    objectName: "landscapeControls"
                    width: parent.width
                    height: Math.max(settingsAction.height, listAction.height, rowSlot.height)
                    LayoutMirroring.enabled: false
                    LayoutMirroring.childrenInherit: true
                    ReaderLandscapeChromeAction {
                        id: settingsAction
                        objectName: "settingsAction"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        icon: Fa.gear
                        label: "إعدادات القرآن"
                        color: Qt.alpha(AppColors.accent, 0.92)
                        tapAction: bar.openSettings
                    }
                    Loader {
                        id: rowSlot
                        anchors.right: settingsAction.left
                        anchors.rightMargin: 6
                        anchors.left: listAction.right
                        anchors.leftMargin: 6
                        anchors.verticalCenter: parent.verticalCenter
                        sourceComponent: bar.autoScrollRow
                        onLoaded: item.width = Qt.binding(() => width)
                    }
                    ReaderLandscapeChromeAction {
                        id: listAction
                        objectName: "recitationListAction"
                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter
                        icon: Fa.headphones
                        label: "قائمة التلاوة"
                        color: Qt.alpha(AppColors.accent, 0.92)
                        tapAction: bar.openRecitationList
                    }
                }
            }
            Item {
                width: column.width
                height: bar.safeBottom + 12
                visible: bar.layout === "phoneLandscape"
            }
        }
    }
}
