import QtQuick
import Qirfa.Theme

// A section label of the listening options.
Text {
    width: parent ? parent.width : 0
    horizontalAlignment: Text.AlignRight
    font.pixelSize: 12
    font.weight: 700
    color: AppColors.textSecondary
    topPadding: 4
}
