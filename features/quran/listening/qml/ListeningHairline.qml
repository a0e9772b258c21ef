import QtQuick
import Qirfa.Theme

Rectangle {
    width: parent ? parent.width : 0
    height: 1
    color: AppColors.border
    opacity: 0.6
}
