import QtQuick
import Qirfa.Theme
import Qirfa.Kit

// A switch row of the set-up sheet: the switch at its start, the title and subtitle, a
// hairline under it; a tap anywhere flips it. A row that is not enabled is dimmed and inert.
Item {
    id: tile
    property string title: ""
    property string subtitle: ""
    property bool value: false
    property bool enabledRow: true
    // The new-feature tag after the title, for this feature key (none when empty).
    property string badgeFeature: ""
    signal changed(bool value)

    width: parent ? parent.width : 320
    implicitHeight: Math.max(56, texts.implicitHeight + 20)
    opacity: enabledRow ? 1 : 0.4

    MouseArea {
        anchors.fill: parent
        enabled: tile.enabledRow
        onClicked: tile.changed(!tile.value)
    }
    // The switch reads right to left as everywhere else (on toward the left), though the
    // sheet around it takes no mirroring.
    Item {
        id: toggle
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        width: toggleSwitch.implicitWidth
        height: toggleSwitch.implicitHeight
        QirfaAdaptiveSwitch {
            id: toggleSwitch
            objectName: "optionSwitch"
            anchors.fill: parent
            LayoutMirroring.enabled: true
            value: tile.value
            enabled: tile.enabledRow
            onSwitched: (on) => tile.changed(on)
        }
    }
    Column {
        id: texts
        anchors.right: toggle.left
        anchors.rightMargin: 12
        anchors.left: parent.left
        anchors.leftMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Row {
            anchors.right: parent.right
            width: parent.width
            layoutDirection: Qt.RightToLeft
            spacing: 6
            Text {
                id: titleText
                width: Math.min(implicitWidth, parent.width - (badge.showing ? badge.width + 6 : 0))
                text: tile.title
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignRight
                color: AppColors.textPrimary
                font.pixelSize: 14
                font.weight: Font.Bold
                wrapMode: Text.Wrap
            }
            NewTag {
                id: badge
                anchors.verticalCenter: titleText.verticalCenter
                feature: tile.badgeFeature
            }
        }
        Text {
            width: parent.width
            visible: text.length > 0
            text: tile.subtitle
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignRight
            color: AppColors.textSecondary
            font.pixelSize: 12
            wrapMode: Text.Wrap
        }
    }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: AppColors.border
        opacity: 0.6
    }
}
