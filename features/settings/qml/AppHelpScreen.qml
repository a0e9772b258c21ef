import QtQuick
import Qirfa.Theme
import Qirfa.SettingsScreens

// Short topic cards on the main features, the reader's tour and the way to write to us.
// Arabic and right to left in every interface language; reads only.
ScreenFrame {
    id: screen

    readonly property alias model: screenState

    objectName: "help-screen"
    title: "المساعدة"

    AppHelpState { id: screenState }

    HelpCard {
        objectName: "help-tour"
        glyph: 0xF25A
        regular: true
        title: "جولة في المصحف"
        body: "ما يفعله كل جزء من القارئ، خطوة خطوة، على صفحات المصحف نفسها."
        actionLabel: "ابدأ الجولة"
        onActivated: AppSupportActions.startReaderTourFromAbove()
    }
    Item { width: 1; height: 16 }
    Repeater {
        model: screenState.topics
        Column {
            required property var modelData
            width: parent.width
            HelpCard {
                objectName: "help-topic"
                glyph: modelData.glyph
                regular: modelData.regular
                title: modelData.title
                body: modelData.body
            }
            Item { width: 1; height: 8 }
        }
    }
    Item { width: 1; height: 8 }
    HelpCard {
        objectName: "help-contact"
        glyph: 0xF086
        title: "لم تجد جوابك؟"
        body: "اكتب لنا في «تواصل معنا» للأخطاء والملاحظات والاقتراحات، ويأتيك الرد في التطبيق."
        actionLabel: "تواصل معنا"
        onActivated: AppSupportActions.openSupport(screen)
    }
}
