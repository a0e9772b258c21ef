import QtQuick
import Qirfa.Theme
import Qirfa.Kit

// Stand-in for the study and tool screens the reader opens (StudyScreens names them): the
// screen's title under a back button and a line saying the screen is still to come.
Rectangle {
    id: screen
    property string screenName
    property string title
    // What the real screens are given: a browse feature and its surah, the reader's actions.
    property string feature
    property var surah: null
    property int ayah: 0
    property var jumpToPage: null
    property var reloadBookmarks: null
    property string collection
    property int page: 0

    objectName: screenName
    color: AppColors.background
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    GlassBackButton {
        id: back
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
    }
    Text {
        id: heading
        anchors.verticalCenter: back.verticalCenter
        anchors.right: back.left
        anchors.rightMargin: 12
        anchors.left: parent.left
        anchors.leftMargin: 16
        text: screen.title
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignLeft
        elide: Text.ElideRight
        color: AppColors.textPrimary
        font.family: AppTheme.current.font.family
        font.pixelSize: 22
        font.weight: 800
    }
    Text {
        anchors.top: back.bottom
        anchors.topMargin: 40
        width: parent.width
        text: "تأتي هذه الصفحة في إصدار قادم."
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        color: AppColors.textSecondary
        font.family: AppTheme.current.font.family
        font.pixelSize: 14
    }
}
