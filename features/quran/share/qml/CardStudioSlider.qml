import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Kit

// One of the studio's sliders: its label (muted while disabled) and a continuous slider in the
// accent colour filling the rest of the row; `moved(value)` on every movement.
Item {
    id: row
    property string label: ""
    property real from: 0
    property real to: 1
    property real value: 0
    property var theme: null
    property alias slider: slider
    signal moved(real value)

    implicitHeight: 40
    Text {
        id: caption
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        width: 84
        text: row.label
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignLeft
        font: row.theme ? row.theme.labelStyle.font : Qt.font({})
        color: row.enabled ? (row.theme ? row.theme.secondaryText : AppColors.textSecondary)
                           : (row.theme ? row.theme.mutedText : AppColors.textMuted)
    }
    Slider {
        id: slider
        objectName: row.objectName + "-slider"
        anchors.left: caption.right
        anchors.leftMargin: 8
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        from: row.from
        to: row.to
        value: Math.max(row.from, Math.min(row.to, row.value))
        live: true
        Accessible.name: row.label
        onMoved: row.moved(value)
        readonly property color tone: row.enabled ? (row.theme ? row.theme.accent : AppColors.accent)
                                                  : (row.theme ? row.theme.mutedText : AppColors.textMuted)
        background: Rectangle {
            x: slider.leftPadding
            y: slider.topPadding + slider.availableHeight / 2 - height / 2
            width: slider.availableWidth
            height: 4
            radius: 2
            color: KitRules.opacity(slider.tone, 0.25)
            Rectangle {
                x: slider.mirrored ? parent.width - width : 0
                width: slider.position * parent.width
                height: parent.height
                radius: 2
                color: slider.tone
            }
        }
        handle: Rectangle {
            x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
            y: slider.topPadding + slider.availableHeight / 2 - height / 2
            implicitWidth: 22
            implicitHeight: 22
            radius: 11
            color: slider.tone
            border.color: row.theme ? row.theme.surface : AppColors.card
            border.width: 2
        }
    }
}
