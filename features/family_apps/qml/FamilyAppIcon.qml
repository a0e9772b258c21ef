import QtQuick
import Qirfa.Theme

// A product's icon at `size`: the asset covering a rounded square (radius 0.225 × size) under a
// thin outline; without the asset the square is tinted.
Item {
    id: icon

    property url source
    property real size: 44

    width: size
    height: size

    Rectangle {
        id: square
        anchors.fill: parent
        radius: 0.225 * icon.size
        visible: !picture.ready
        color: AppColors.chrome.inkWash(0.08)
    }

    FamilyRoundedImage {
        id: picture
        anchors.fill: parent
        source: icon.source
        cornerRadius: square.radius
        fadeIn: false
    }

    Rectangle {
        anchors.fill: parent
        radius: square.radius
        color: "transparent"
        border.width: 0.6
        border.color: AppColors.chrome.inkWash(AppColors.isDark ? 0.16 : 0.10)
    }
}
