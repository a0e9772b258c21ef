import QtQuick
import Qirfa.Theme

// A rounded, bordered card of the set-up sheet holding its rows.
Rectangle {
    default property alias content: holder.data
    width: parent ? parent.width : 0
    implicitHeight: holder.childrenRect.height + 12
    radius: 18
    color: AppColors.card
    border.width: 1
    border.color: AppColors.border
    Item {
        id: holder
        x: 10
        y: 6
        width: parent.width - 20
        height: childrenRect.height
    }
}
