import QtQuick
import Qirfa.Theme

// The 1-pixel line between two rows of a settings card, inset 16 from both ends.
Item {
    width: parent ? parent.width : 0
    height: 1
    Rectangle {
        x: 16
        width: parent.width - 32
        height: 1
        color: AppColors.border
    }
}
