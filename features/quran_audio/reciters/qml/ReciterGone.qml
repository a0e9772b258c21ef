import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.QuranAudio

// A voice no longer offered: the sentence and a way back.
Item {
    id: gone
    property var backAction: null
    Column {
        anchors.centerIn: parent
        width: Math.min(320, gone.width - 48)
        spacing: 14
        Text {
            width: parent.width
            text: "هذا القارئ لم يعد في القائمة."
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            color: ReciterPalette.text
            font.family: AppTheme.current.font.family
            font.pixelSize: 16
            font.weight: Font.Bold
        }
        QirfaAdaptiveButton {
            objectName: "reciterGoneBack"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "رجوع"
            pressAction: () => { if (typeof gone.backAction === "function") gone.backAction() }
        }
    }
}
