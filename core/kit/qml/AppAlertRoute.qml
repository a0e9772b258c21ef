import QtQuick
import QtQuick.Layouts
import Qirfa.Theme
import Qirfa.Kit

// A modal alert: the title, the message centred under it, then the buttons (the first
// cancel-style action first, then the others in order). Choosing a button closes the alert
// with its index; a barrier tap or Escape closes it with none.
KitModalRoute {
    id: alert
    property string title
    property string message
    // [{label, style: "cancel" | "destructive" | "primary"}]
    property var actions: []
    readonly property var order: KitRules.alertButtonOrder(actions.map(a => a.style || "primary"))

    enterDuration: 180
    exitDuration: 150
    enterCurve: [0.215, 0.61, 0.355, 1, 1, 1]
    exitCurve: [0.55, 0.055, 0.675, 0.19, 1, 1]

    Rectangle {
        id: card
        anchors.centerIn: parent
        width: Math.min(340, alert.width - 48)
        height: column.implicitHeight + 48
        radius: 24
        color: AppColors.surface
        border.color: AppColors.border
        border.width: 1
        opacity: alert.progress
        scale: 0.94 + 0.06 * alert.progress
        Accessible.role: Accessible.Dialog
        Accessible.name: alert.title

        SoftShadow {
            anchors.fill: parent
            anchors.margins: -40
            shapeMargin: 40
            z: -1
            radius: card.radius
            layers: [{ color: Qt.rgba(0, 0, 0, AppColors.isDark ? 0.4 : 0.16), blur: 24, dx: 0, dy: 8 }]
        }
        MouseArea { anchors.fill: parent }

        ColumnLayout {
            id: column
            anchors.fill: parent
            anchors.margins: 24
            spacing: 12
            Text {
                Layout.fillWidth: true
                visible: text !== ""
                text: alert.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                color: AppColors.textPrimary
                font.family: AppTheme.current.headlineSmall.font.family
                font.pixelSize: 18
                font.weight: 800
            }
            Text {
                Layout.fillWidth: true
                visible: text !== ""
                text: alert.message
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                color: AppColors.textSecondary
                font.family: AppTheme.current.bodyMedium.font.family
                font.pixelSize: 14
                lineHeightMode: Text.ProportionalHeight
                lineHeight: 1.5
            }
            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: 8
                spacing: 10
                Repeater {
                    model: alert.order
                    delegate: QirfaAdaptiveButton {
                        id: choice
                        required property int modelData
                        readonly property var spec: alert.actions[modelData]
                        Layout.fillWidth: true
                        text: spec.label
                        prominent: spec.style === "primary"
                        gray: spec.style === "cancel"
                        focus: index === 0
                        required property int index
                        objectName: "alertAction" + modelData
                        labelTint: spec.style === "destructive" ? AppTheme.current.error : "transparent"
                        pressAction: function () { alert.finish(choice.modelData) }
                    }
                }
            }
        }
    }
}
