import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Layout
import Qirfa.Kit
import Qirfa.QuranShell

// The frame of a screen pushed over the shell: an always-scrollable column under the pinned
// app bar with its centred title and back button, padded at the sides for the content
// lane's width (base 24), 16 above and 32 below, the bottom edge fading.
Rectangle {
    id: frame

    property string title
    property alias flickable: flick
    default property alias content: body.data
    readonly property real sidePadding: ShellTabLayout.centredContentHPad(ContentLane.width, 24)

    color: AppTheme.current.scaffoldBackground
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    SafeAreaEdgeFades {
        anchors.fill: parent
        fadeTop: false
        fadeBottom: true
        extent: 22

        Flickable {
            id: flick
            anchors.fill: parent
            contentWidth: width
            // Always scrollable, also when the content fits.
            contentHeight: Math.max(body.y + body.height + 32, height + 1)
            boundsBehavior: Flickable.DragAndOvershootBounds
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

            Column {
                id: body
                x: frame.sidePadding
                y: appBar.height - 20 + 16
                width: flick.width - 2 * frame.sidePadding
                spacing: 0
            }
        }
    }

    GradientSliverAppBar {
        id: appBar
        anchors.top: parent.top
        title: ""
        centerTitle: true
        titleComponent: Component {
            Text {
                text: frame.title
                textFormat: Text.PlainText
                color: AppColors.textPrimary
                font.family: AppTheme.current.font.family
                font.pixelSize: 20
                font.weight: 600
                lineHeightMode: Text.FixedHeight
                lineHeight: 24
            }
        }
    }
}
