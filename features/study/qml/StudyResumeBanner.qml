import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Study

// "تابع: " and the tool's last study place with how long ago it was visited; a tap opens the
// place through its tool's opener, or toasts that it cannot be opened while the banner is shown.
// Without a last place it takes no room.
Item {
    id: banner
    property string tool
    readonly property var last: (StudyPlaceMarks.revision, StudyPlaceMarks.lastIn(tool))
    readonly property bool shown: !!last.place
    readonly property string titleText: shown ? last.title : ""
    readonly property string agoText: shown ? last.ago : ""

    function openLast() {
        if (!shown)
            return
        StudyPlaceMarks.open(last.place, banner)
    }

    objectName: "studyResumeBanner"
    visible: shown
    implicitHeight: shown ? 48 + 8 : 0
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true
    Accessible.role: Accessible.Button
    Accessible.name: "تابع: " + titleText

    Rectangle {
        width: parent.width
        height: 48
        radius: 14
        color: Qt.alpha(AppColors.accent, tapper.pressed ? 0.16 : 0.10)
        FaIcon {
            id: glyph
            anchors.left: parent.left
            anchors.leftMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            glyph: 0xF1DA
            size: 14
            color: AppColors.accent
        }
        Text {
            objectName: "studyResumeTitle"
            anchors.left: glyph.right
            anchors.leftMargin: 10
            anchors.right: ago.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.StyledText
            text: "<b><font color=\"" + AppColors.accent + "\">تابع: </font></b>" + banner.titleText.replace(/&/g, "&amp;").replace(/</g, "&lt;")
            elide: Text.ElideRight
            maximumLineCount: 1
            horizontalAlignment: Text.AlignLeft
            color: AppColors.textPrimary
            font.family: AppTheme.current.font.family
            font.pixelSize: 14
            font.weight: Font.Bold
        }
        Text {
            id: ago
            objectName: "studyResumeAgo"
            anchors.right: chevron.left
            anchors.rightMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            text: banner.agoText
            color: AppColors.textSecondary
            font.family: AppTheme.current.font.family
            font.pixelSize: 12
        }
        FaIcon {
            id: chevron
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            glyph: 0xF053
            size: 11
            color: AppColors.accent
        }
        TapHandler {
            id: tapper
            onTapped: banner.openLast()
        }
    }
}
