import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Layout
import Qirfa.StudyTools.Qa

// The frame of both question screens: the gradient app bar over a list that always scrolls,
// the screen's sections at its head, its entries built as they scroll into reach, 8 apart, the
// source line at its foot, all in a lane centred on wide windows, and the bottom fade.
Rectangle {
    id: page
    property string title
    property Component sections: null
    property var model: []
    property Component delegate: null
    readonly property alias list: list
    readonly property real pad: TabLayout.centredContentHPad(ContentLane.width > 0 ? Math.min(ContentLane.width, width) : width, 24)
    readonly property real lane: Math.max(0, width - 2 * pad)
    readonly property real appBarHeight: appBar.height
    signal scrollEnded()

    color: AppTheme.current.scaffoldBackground
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    SafeAreaEdgeFades {
        anchors.fill: parent
        fadeTop: false
        extent: 22

        ListView {
            id: list
            objectName: "qaList"
            anchors.fill: parent
            boundsBehavior: Flickable.DragOverBounds
            flickableDirection: Flickable.VerticalFlick
            model: page.model
            spacing: 8
            cacheBuffer: 400
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
            onMovementEnded: page.scrollEnded()
            header: Column {
                width: list.width
                Item { width: 1; height: appBar.height + 8 }
                Loader {
                    x: page.pad
                    width: page.lane
                    sourceComponent: page.sections
                }
            }
            delegate: page.delegate
            footer: Column {
                width: list.width
                topPadding: 16
                bottomPadding: 32
                Text {
                    objectName: "qaSource"
                    x: page.pad
                    width: page.lane
                    text: QaRules.sourceLine()
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    horizontalAlignment: Text.AlignHCenter
                    font.family: AppTheme.current.font.family
                    font.pixelSize: 11
                    color: Qt.alpha(AppColors.textSecondary, 0.7)
                }
            }
        }
    }

    GradientSliverAppBar {
        id: appBar
        title: page.title
        centerTitle: true
    }
}
