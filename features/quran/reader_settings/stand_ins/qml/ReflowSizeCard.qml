import QtQuick
import Qirfa.Theme

// Stand-in for the reflow reader's settings card (its text size and follow-recitation switch):
// a card saying the larger-lines reading is still to come. The reflow reader's work replaces it.
Rectangle {
    property bool isTablet: false
    objectName: "reflow-size-card"
    width: parent ? parent.width : 0
    implicitHeight: line.implicitHeight + 28
    radius: 18
    color: AppColors.card
    Text {
        id: line
        anchors.centerIn: parent
        width: parent.width - 32
        text: "حجم الخط في القراءة بالأسطر الكبيرة: قريبًا."
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignLeft
        wrapMode: Text.WordWrap
        color: AppColors.textSecondary
        font.family: AppTheme.current.font.family
        font.pixelSize: 13
    }
}
