import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Guide
import Qirfa.Quran.Chrome

// The reader's top bar: the menu button on the right, the search pill filling the middle and
// the index button on the left; empty off the content pages. The reader supplies the menu
// button (`menuButton`, a component) and the index action.
Item {
    id: bar
    property var controller: null
    property var openIndex: null
    property Component menuButton: null
    property var safeInsets: ({ left: 0, top: 0, right: 0, bottom: 0 })
    signal searchRequested(string route, var arguments)

    readonly property bool contentPage: controller !== null && controller.isContentPage

    implicitHeight: contentPage ? wrap.implicitHeight : 0
    visible: contentPage

    ReaderChromeEdgeWrap {
        id: wrap
        anchors.fill: parent
        color: AppColors.background
        contentInsets: ({ left: 14, top: 6, right: 14, bottom: 8 })
        includeTopSafeInset: true
        safeInsets: bar.safeInsets

        ReaderModeSlot {
            width: parent.width
            sourceComponent: rowComponent
        }
    }

    Component {
        id: rowComponent
        Item {
            width: wrap.width - wrap.contentX - wrap.insets.right - wrap.outerRight
            implicitHeight: Math.max(menuSlot.height, pillInRow.implicitHeight, index.height)
            height: implicitHeight
            LayoutMirroring.enabled: false
            LayoutMirroring.childrenInherit: true

            Loader {
                id: menuSlot
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                sourceComponent: bar.menuButton
                GuideTarget.key: "reader.menu"
            }
            RehalIndexButton {
                id: index
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                tapAction: bar.openIndex
                GuideTarget.key: "reader.index"
            }
            ReaderSearchBar {
                id: pillInRow
                anchors.left: index.right
                anchors.leftMargin: 4
                anchors.right: menuSlot.left
                anchors.rightMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                controller: bar.controller
                dark: AppColors.isDark
                GuideTarget.key: "reader.search"
                onSearchRequested: (route, args) => bar.searchRequested(route, args)
                Component.onCompleted: bar.pillItem = pillInRow
            }
        }
    }
    property Item pillItem: null
    readonly property Item pill: pillItem
}
