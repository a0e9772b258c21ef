import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.SettingsScreens
import Qirfa.FamilyApps

// One settings screen alone in a window, shown in test mode with SQ_GALLERY=settings:
// SQ_GALLERY_SCREEN is "settings" (the default), "hijri", "text", "about", "help" or "family"
// (the product page of SQ_GALLERY_APP, a catalogue row's id: "sadafiyyah" by default);
// SQ_GALLERY_DARK=1 shows it in a dark palette; SQ_GALLERY_SCROLL=end scrolls to the end.
Window {
    id: window
    width: 1280
    height: 860
    visible: true
    title: "مصحف الصدفية"
    color: AppColors.background

    readonly property string screen: SettingsGallery.testEnvironment("SQ_GALLERY_SCREEN") || "settings"
    readonly property var screens: ({ settings: settingsScreen, hijri: hijriScreen, text: textScreen,
                                      about: aboutScreen, help: helpScreen, family: familyScreen })

    Component { id: settingsScreen; QuranSettingsScreen { LayoutMirroring.enabled: true; LayoutMirroring.childrenInherit: true } }
    Component { id: hijriScreen; HijriDateScreen {} }
    Component { id: textScreen; StudyTextSizeScreen {} }
    Component { id: aboutScreen; AppAboutScreen {} }
    Component { id: helpScreen; AppHelpScreen {} }
    Component { id: familyScreen; FamilyAppScreen { appId: SettingsGallery.testEnvironment("SQ_GALLERY_APP") || "sadafiyyah" } }

    StackView {
        id: stack
        anchors.fill: parent
        Component.onCompleted: {
            SettingsGallery.useDark(SettingsGallery.testEnvironment("SQ_GALLERY_DARK") === "1")
            const item = stack.push(window.screens[window.screen] || settingsScreen, {}, StackView.Immediate)
            if (SettingsGallery.testEnvironment("SQ_GALLERY_SCROLL") === "end" && item.flickable)
                Qt.callLater(() => item.flickable.contentY = Math.max(0, item.flickable.contentHeight - item.flickable.height))
        }
    }
}
