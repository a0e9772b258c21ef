import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Settings
import Qirfa.Quran.Study

// Stand-in of the full-screen surah information: a back button and the title "عن السورة"
// over the information view in its full-screen form, at most 720 wide. Its ayah links close
// this screen, then run the screen's own ayah action (`openAyahAction`: a name without the
// "on" that marks a handler, so a push by name can hand it over).
Rectangle {
    id: screen
    property var facts: ({})
    property var openAyahAction: null
    property string screenName: "SurahInfoScreen"
    property string title: "عن السورة"

    objectName: "SurahInfoScreen"
    color: AppColors.background
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    function openAyah(surah, ayah) {
        Kit.back(screen)
        if (typeof screen.openAyahAction === "function")
            screen.openAyahAction(surah, ayah)
    }

    GlassBackButton {
        id: back
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        size: 42
    }
    FaIcon {
        id: icon
        anchors.verticalCenter: back.verticalCenter
        anchors.right: back.left
        anchors.rightMargin: 12
        glyph: 0xF05A
        size: 16
        color: AppColors.accent
    }
    Text {
        anchors.verticalCenter: back.verticalCenter
        anchors.right: icon.left
        anchors.rightMargin: 8
        anchors.left: parent.left
        anchors.leftMargin: 16
        text: screen.title
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignLeft
        elide: Text.ElideRight
        color: AppColors.textPrimary
        font.family: AppTheme.current.font.family
        font.pixelSize: 17
    }
    SurahInfoView {
        anchors.top: back.bottom
        anchors.topMargin: 10
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(720, parent.width)
        facts: screen.facts
        textColor: AppColors.textPrimary
        mutedColor: AppColors.textSecondary
        textScale: StudyTextScale.current
        fullScreen: true
        onOpenAyah: (s, a) => screen.openAyah(s, a)
    }
}
