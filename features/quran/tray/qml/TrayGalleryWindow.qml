import QtQuick
import QtQuick.Controls
import Qirfa.Quran.Tray

// The tray's test screen, shown in test mode with SQ_GALLERY=tray (SQ_GALLERY_TRAY "low" or
// "high" selects an ayah at start): the sheet switch with a stand-in card over a page of lines.
ApplicationWindow {
    width: 500
    height: 900
    visible: true
    title: "درج الآية"
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    TrayGallery {
        id: gallery
        anchors.fill: parent
        focus: true
        Keys.onPressed: (event) => {
            if (event.key === Qt.Key_L) gallery.selectLow()
            else if (event.key === Qt.Key_H) gallery.selectHigh()
            else if (event.key === Qt.Key_Escape) gallery.close()
        }
    }
    Row {
        anchors.top: parent.top
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.topMargin: 8
        spacing: 8
        Button { text: "آية منخفضة"; onClicked: gallery.selectLow() }
        Button { text: "آية عالية"; onClicked: gallery.selectHigh() }
        Button { text: "إغلاق"; onClicked: gallery.close() }
    }
    Component.onCompleted: {
        if (gallery.model.startSelection === "low") gallery.selectLow()
        else if (gallery.model.startSelection === "high") gallery.selectHigh()
    }
}
