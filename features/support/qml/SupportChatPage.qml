import QtQuick
import Qirfa.Theme
import Qirfa.AppSupport
import Qirfa.Support

// The support chat as the application shows it, pushed over the shell by AppSupport.open:
// the package's screen with the title «تواصل معنا», the chrome's colours and the interface
// font, and the application's controls. The session it is handed ends the open when the page
// goes.
SupportScreen {
    id: page
    property QtObject session: null

    objectName: "support-chat-page"
    controller: session ? session.controller : null
    title: "تواصل معنا"
    style: SupportStyle {
        accent: AppColors.accent
        background: AppColors.background
        surface: ReaderSolidChromePalette.topActionFill
        text: ReaderSolidChromePalette.topIcon
        subtle: ReaderSolidChromePalette.searchSubtle
        border: ReaderSolidChromePalette.searchBorder
        contentOnAccent: "white"
        fontFamily: AppTheme.current.font.family
    }
    chrome: AppSupportChrome {}

    Component.onDestruction: if (session) session.release()
}
