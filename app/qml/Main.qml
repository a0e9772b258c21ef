import QtQuick
import QtQuick.Controls

ApplicationWindow {
    id: window
    width: 1280
    height: 860
    visible: true
    title: "مصحف الصدفية"

    // The interface is Arabic, right to left, for the whole run.
    readonly property bool rightToLeft: true
    LayoutMirroring.enabled: rightToLeft
    LayoutMirroring.childrenInherit: true

    Label {
        anchors.centerIn: parent
        text: window.title
        font.pixelSize: 36
        textFormat: Text.PlainText
    }
}
