import QtQuick
import Qirfa.Theme

// A form field's label: size 15, the heaviest weight.
Text {
    color: AppColors.textPrimary
    font.pixelSize: 15
    font.weight: Font.Black
    horizontalAlignment: Text.AlignLeft
}
