import QtQuick
import Qirfa.Theme

// A heading over one of the listen panel's chip rows.
Text {
    width: parent ? parent.width : implicitWidth
    textFormat: Text.PlainText
    horizontalAlignment: Text.AlignRight
    font.family: AppTheme.current.font.family
    font.pixelSize: 12
    font.weight: 800
}
