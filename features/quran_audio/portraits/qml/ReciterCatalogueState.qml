import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.QuranAudio
import "PortraitIcons.js" as Icons

// The reciters list's empty state: loading ("جاري تحميل القراء" under a spinner), or the
// catalogue's failure with its message and a retry.
Item {
    id: catalogue
    property string message: ""
    property var retryAction: null
    readonly property bool failed: message !== ""

    implicitWidth: column.implicitWidth + 48
    implicitHeight: column.implicitHeight + 48

    Column {
        id: column
        anchors.centerIn: parent
        width: Math.min(implicitWidth, catalogue.width - 48)
        spacing: 12
        BusyIndicator {
            visible: !catalogue.failed
            running: visible
            anchors.horizontalCenter: parent.horizontalCenter
            implicitWidth: 24
            implicitHeight: 24
        }
        Text {
            visible: !catalogue.failed
            anchors.horizontalCenter: parent.horizontalCenter
            text: "جاري تحميل القراء"
            textFormat: Text.PlainText
            color: ReciterPalette.muted
            font.family: AppTheme.current.font.family
            font.pixelSize: 14
        }
        FaIcon {
            visible: catalogue.failed
            anchors.horizontalCenter: parent.horizontalCenter
            glyph: Icons.glyph("cloudDownload")
            size: 28
            color: ReciterPalette.muted
        }
        Text {
            visible: catalogue.failed
            width: parent.width
            text: "تعذر تحميل قائمة القراء"
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            color: ReciterPalette.text
            font.family: AppTheme.current.font.family
            font.pixelSize: 16
            font.weight: Font.Black
        }
        Text {
            visible: catalogue.failed
            width: Math.min(implicitWidth, 320)
            anchors.horizontalCenter: parent.horizontalCenter
            text: catalogue.message
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            maximumLineCount: 3
            elide: Text.ElideRight
            color: ReciterPalette.muted
            font.family: AppTheme.current.font.family
            font.pixelSize: 13
        }
        QirfaAdaptiveButton {
            visible: catalogue.failed
            anchors.horizontalCenter: parent.horizontalCenter
            text: "إعادة المحاولة"
            pressAction: () => { if (typeof catalogue.retryAction === "function") catalogue.retryAction() }
        }
    }
}
