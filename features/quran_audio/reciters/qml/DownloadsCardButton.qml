import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.QuranAudio
import "ReciterIcons.js" as Icons

// A 46-high button of the reciter screen: a 14 icon and a one-line label, the on-accent colour
// when prominent, else the ink.
QirfaAdaptiveButton {
    id: button
    property string glyphName: ""
    implicitHeight: 46
    label: Component {
        Item {
        implicitWidth: labelRow.implicitWidth
        implicitHeight: labelRow.implicitHeight
        Row {
            id: labelRow
            anchors.centerIn: parent
            spacing: 6
            FaIcon {
                anchors.verticalCenter: parent.verticalCenter
                visible: button.glyphName !== ""
                glyph: Icons.glyph(button.glyphName)
                size: 14
                color: button.prominent ? AppColors.onAccentFill : ReciterPalette.text
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: button.text
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: button.prominent ? AppColors.onAccentFill : ReciterPalette.text
                font.family: AppTheme.current.font.family
                font.pixelSize: 14
                font.weight: Font.Bold
            }
        }
        }
    }
}
