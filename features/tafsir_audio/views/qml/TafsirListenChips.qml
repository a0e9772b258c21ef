import QtQuick
import Qirfa.Theme

// A row of equal segments, 34 high: the current one raised (filled, a soft shadow, bold; 220
// ms), a tap on another gives its value to `picked`. Each segment says its prefix and label.
Row {
    id: chips
    // [{value, label}]
    property var options: []
    property var current
    property string spokenPrefix: ""
    property color ink: AppColors.textPrimary
    property color accent: AppColors.accent
    property bool dark: AppColors.isDark
    signal picked(var value)

    height: 34
    spacing: 4
    layoutDirection: Qt.RightToLeft

    Repeater {
        model: chips.options
        delegate: Item {
            id: segment
            required property var modelData
            required property int index
            readonly property bool selected: modelData.value === chips.current
            objectName: "tafsirChip_" + chips.spokenPrefix + "_" + index
            width: (chips.width - (chips.options.length - 1) * chips.spacing) / Math.max(1, chips.options.length)
            height: chips.height
            Accessible.role: Accessible.Button
            Accessible.name: chips.spokenPrefix + " " + modelData.label
            Accessible.checkable: true
            Accessible.checked: selected
            Accessible.onPressAction: if (!selected) chips.picked(modelData.value)

            Rectangle {
                anchors.fill: parent
                anchors.topMargin: 2
                radius: 11
                color: Qt.rgba(0, 0, 0, chips.dark ? 0.3 : 0.1)
                opacity: segment.selected ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: 220 } }
            }
            Rectangle {
                anchors.fill: parent
                radius: 11
                color: segment.selected ? (chips.dark ? Qt.rgba(1, 1, 1, 0.14) : "#ffffff")
                                        : Qt.rgba(chips.ink.r, chips.ink.g, chips.ink.b, 0.05)
                border.width: segment.selected ? 1 : 0
                border.color: Qt.rgba(chips.accent.r, chips.accent.g, chips.accent.b, 0.35)
                Behavior on color { ColorAnimation { duration: 220 } }
            }
            Text {
                anchors.centerIn: parent
                width: parent.width - 6
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                text: segment.modelData.label
                textFormat: Text.PlainText
                color: segment.selected ? chips.accent : chips.ink
                font.family: AppTheme.current.font.family
                font.pixelSize: 12
                font.weight: segment.selected ? Font.Bold : Font.Normal
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: if (!segment.selected) chips.picked(segment.modelData.value)
            }
        }
    }
}
