import QtQuick
import Qirfa.Theme

// A section heading of the set-up sheet.
Text {
    property real size: 15
    width: parent ? parent.width : 0
    horizontalAlignment: Text.AlignRight
    color: AppColors.textPrimary
    font.pixelSize: size
    font.weight: Font.Black
    topPadding: 4
}
