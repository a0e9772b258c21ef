import QtQuick
import Qirfa.Theme
import Qirfa.Kit

// A segmented picker, always right to left (label 0 at the right end). It keeps no selection
// of its own: a tap reports its index (`activated`), also for the selected label, and the
// owner sets `selectedIndex`. Arrow keys move the selection as they move on screen.
Item {
    id: control
    property var labels: []
    property int selectedIndex: 0
    property real controlHeight: 36
    property real fontSize: 13
    // Read only by the system control of other platforms.
    property color tintColor: "transparent"
    property color selectedLabelColor: "transparent"
    property int fontWeight: 800
    property bool glassFlag: false
    signal activated(int index)

    readonly property int count: labels ? labels.length : 0
    readonly property int shownIndex: KitRules.clampSegment(selectedIndex, count)
    readonly property real segmentWidth: KitRules.segmentWidth(width, count)
    readonly property bool dark: AppColors.isDark

    implicitWidth: 280
    implicitHeight: controlHeight
    height: controlHeight
    activeFocusOnTab: true
    Accessible.role: Accessible.PageTabList
    Keys.onLeftPressed: activated(Math.min(count - 1, shownIndex + 1))
    Keys.onRightPressed: activated(Math.max(0, shownIndex - 1))

    Rectangle {
        id: track
        anchors.fill: parent
        radius: height / 2
        color: KitRules.opacity(AppColors.textPrimary, control.dark ? 0.14 : 0.07)
        KitFocusRing { shown: control.activeFocus; ringRadius: track.radius }
    }

    Item {
        id: thumb
        x: KitRules.segmentThumbLeft(control.width, control.count, control.shownIndex)
        y: 2
        width: control.segmentWidth
        height: control.height - 4
        Behavior on x { NumberAnimation { duration: 220; easing.type: Easing.OutCubic } }
        SoftShadow {
            anchors.fill: parent
            anchors.margins: -12
            shapeMargin: 12
            radius: thumb.height / 2
            outsideOnly: true
            layers: [{ color: Qt.rgba(0, 0, 0, control.dark ? 0.35 : 0.14), blur: 6, dx: 0, dy: 2 }]
        }
        Rectangle {
            anchors.fill: parent
            radius: height / 2
            // The selected colour when one is given.
            color: control.tintColor.a > 0 ? control.tintColor : (control.dark ? "#4A4A4E" : "white")
        }
    }

    Repeater {
        model: control.count
        delegate: Item {
            id: segment
            required property int index
            readonly property bool selected: index === control.shownIndex
            x: 2 + (control.width - 4) - (index + 1) * control.segmentWidth
            y: 2
            width: control.segmentWidth
            height: control.height - 4
            Accessible.role: Accessible.PageTab
            Accessible.name: control.labels[index]
            Accessible.selected: selected

            Text {
                anchors.fill: parent
                anchors.leftMargin: 6
                anchors.rightMargin: 6
                text: control.labels[segment.index]
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                maximumLineCount: 1
                font.family: AppTheme.current.labelSmall.font.family
                font.pixelSize: control.fontSize
                font.weight: segment.selected ? 700 : 600
                lineHeightMode: Text.ProportionalHeight
                lineHeight: 1.1
                color: segment.selected ? (control.selectedLabelColor.a > 0 ? control.selectedLabelColor : AppColors.textPrimary)
                                        : AppColors.textMuted
                Behavior on color { ColorAnimation { duration: 160 } }
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: control.activated(segment.index)
            }
        }
    }
}
