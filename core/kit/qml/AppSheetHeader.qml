import QtQuick
import QtQuick.Layouts
import Qirfa.Theme
import Qirfa.Kit

// A sheet's header: the grab handle, then the close button, the centred title and either
// the trailing view or a spacer that balances the close button.
Column {
    id: header
    property string title
    property var closeAction: null
    property real titleSize: 20
    property Component trailing: null

    spacing: 12

    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 38
        height: 4
        radius: 2
        color: KitRules.opacity(AppColors.textSecondary, 0.35)
    }
    RowLayout {
        width: header.width
        spacing: 8
        GlassCloseButton {
            size: 40
            pressAction: header.closeAction
            Layout.preferredWidth: 40
            Layout.preferredHeight: 40
        }
        Text {
            Layout.fillWidth: true
            text: header.title
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            color: AppColors.textPrimary
            font.family: AppTheme.current.headlineMedium.font.family
            font.pixelSize: header.titleSize
            font.weight: 800
            lineHeightMode: Text.ProportionalHeight
            lineHeight: 1.4
        }
        Item {
            visible: !header.trailing
            // With the row's 8-pixel spacing this balances the close button and its gap.
            Layout.preferredWidth: 40
            Layout.preferredHeight: 1
        }
        Loader {
            visible: !!header.trailing
            active: !!header.trailing
            sourceComponent: header.trailing
        }
    }
}
