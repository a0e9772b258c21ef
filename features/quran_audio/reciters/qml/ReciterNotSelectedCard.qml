import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.QuranAudio

// Another voice is the selected one: a card that offers to select this one.
Rectangle {
    id: card
    property var selectAction: null
    implicitHeight: column.implicitHeight + 32
    radius: 20
    color: ReciterPalette.card
    border.width: 1
    border.color: ReciterPalette.outline
    Column {
        id: column
        x: 16
        y: 16
        width: card.width - 32
        spacing: 12
        Text {
            width: parent.width
            text: "اختر هذا القارئ لعرض تنزيلاته وإدارتها."
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignLeft
            color: ReciterPalette.muted
            font.family: AppTheme.current.font.family
            font.pixelSize: 14
        }
        QirfaAdaptiveButton {
            objectName: "selectThisReciter"
            width: parent.width
            implicitHeight: 44
            prominent: true
            text: "اختيار هذا القارئ"
            pressAction: () => { if (typeof card.selectAction === "function") card.selectAction() }
        }
    }
}
