import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Quran.Menu

// A bar with the menu button at its right end over a plain page, and the last chosen id.
Item {
    id: gallery
    property bool overviewAvailable: true
    property string lastChosen: ""
    signal chosen(string id)
    readonly property alias button: menuButton

    Rectangle {
        anchors.fill: parent
        color: AppColors.surface
    }
    Rectangle {
        id: bar
        width: parent.width
        height: 64
        color: AppColors.background
        ReaderMenuButton {
            id: menuButton
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            overviewAvailable: gallery.overviewAvailable
            onAction: id => { gallery.lastChosen = id; gallery.chosen(id) }
        }
    }
    Text {
        objectName: "menu-gallery-chosen"
        anchors.top: bar.bottom
        anchors.topMargin: 24
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        text: gallery.lastChosen === "" ? "" : "اختير: " + gallery.lastChosen
        color: AppColors.textSecondary
        font.family: AppTheme.current.font.family
        font.pixelSize: 14
    }
}
