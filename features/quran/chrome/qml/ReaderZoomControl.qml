import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Numerals
import Qirfa.Guide
import Qirfa.Quran.Chrome

// The desktop zoom control beside the ticker, 140 wide: zoom out, the percentage (a tap
// resets while zoomed) and zoom in. `activeZoom` gives the zoom of the page in use (an object
// with `zoom`, its largest axis scale) or null; it is asked again on every page change.
Item {
    id: control
    property var controller: null
    property var activeZoom: null
    property var zoomIn: null
    property var zoomOut: null
    property var reset: null
    // Announces `activeZoomChanged` when `activeZoom` may answer another object (a page's
    // zoom arriving after the control, a layout change).
    property var zoomSource: null

    property QtObject zoomObject: null
    readonly property real scale: zoomObject && zoomObject.zoom !== undefined ? zoomObject.zoom : 1
    readonly property var state: ReaderBarRules.zoom(scale, NumeralsSwitch.useEastern)
    readonly property color accent: Qt.alpha(AppColors.accent, 0.92)

    function refetch() {
        const zoom = typeof activeZoom === "function" ? activeZoom() : null
        zoomObject = zoom ? zoom : null
    }
    Connections {
        target: control.controller
        ignoreUnknownSignals: true
        function onCurrentPageChanged() { control.refetch() }
    }
    Connections {
        target: control.zoomSource
        ignoreUnknownSignals: true
        function onActiveZoomChanged() { control.refetch() }
    }
    onActiveZoomChanged: refetch()
    Component.onCompleted: refetch()

    GuideTarget.key: "reader.zoom"
    implicitWidth: 140
    implicitHeight: 34

    Row {
        anchors.centerIn: parent
        width: 140
        height: 34
        LayoutMirroring.enabled: false
        MiniPlayerHeaderAction {
            objectName: "zoomOut"
            glyph: 0xF068
            tooltip: control.state.zoomOutTooltip
            glyphColor: control.accent
            pressAction: control.zoomOut
            size: 34
        }
        Item {
            id: percentBox
            objectName: "percent"
            width: 140 - 2 * 34
            height: 34
            readonly property bool zoomed: control.state.zoomed
            Accessible.role: Accessible.Button
            Accessible.name: control.state.resetTooltip
            Rectangle {
                anchors.fill: parent
                anchors.margins: 2
                radius: height / 2
                color: AppColors.textPrimary
                opacity: percentArea.pressed && percentBox.zoomed ? 0.12 : 0
                Behavior on opacity { NumberAnimation { duration: 150 } }
            }
            Text {
                objectName: "percentText"
                anchors.fill: parent
                anchors.margins: 6
                text: control.state.percent
                textFormat: Text.PlainText
                font: ReaderChromeLayout.font(12.5, 800)
                color: percentBox.zoomed ? AppColors.accent : AppColors.textSecondary
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                wrapMode: Text.NoWrap
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            MouseArea {
                id: percentArea
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: percentBox.zoomed ? Qt.PointingHandCursor : Qt.ArrowCursor
                onClicked: if (percentBox.zoomed && typeof control.reset === "function") control.reset()
            }
            ToolTip.visible: percentArea.containsMouse
            ToolTip.text: control.state.resetTooltip
            ToolTip.delay: 500
        }
        MiniPlayerHeaderAction {
            objectName: "zoomIn"
            glyph: 0x2B
            tooltip: control.state.zoomInTooltip
            glyphColor: control.accent
            pressAction: control.zoomIn
            size: 34
        }
    }
}
