import QtQuick
import Qirfa.Theme

// The content with a band across its top fading from the colour to nothing.
Item {
    id: fade
    default property alias content: holder.data
    property color fadeColor: AppTheme.current.scaffoldBackground
    property real bandHeight: 18

    Item {
        id: holder
        anchors.fill: parent
    }
    Rectangle {
        anchors.top: parent.top
        width: parent.width
        height: fade.bandHeight
        gradient: Gradient {
            GradientStop { position: 0; color: fade.fadeColor }
            GradientStop { position: 1; color: Qt.rgba(fade.fadeColor.r, fade.fadeColor.g, fade.fadeColor.b, 0) }
        }
    }
}
