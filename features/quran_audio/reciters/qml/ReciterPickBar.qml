import QtQuick
import QtQuick.Layouts
import Qirfa.Theme
import Qirfa.QuranAudio

// The screen's bottom bar while picking: download the picked surahs (twice as wide; quiet and
// doing nothing while none is picked) and "إلغاء".
Rectangle {
    id: bar
    property var page: null
    property real bottomInset: 0

    implicitHeight: 46 + 24 + bottomInset
    color: ReciterPalette.card
    Rectangle {
        anchors.top: parent.top
        width: parent.width
        height: 1
        color: ReciterPalette.outline
    }
    RowLayout {
        x: 16
        y: 12
        width: bar.width - 32
        height: 46
        spacing: 10
        DownloadsCardButton {
            objectName: "pickBarDownload"
            Layout.fillWidth: true
            Layout.preferredWidth: 2
            readonly property bool any: bar.page && bar.page.pickedCount > 0
            prominent: any
            gray: !any
            glyphName: any ? "download" : ""
            text: bar.page ? bar.page.pickBarLabel : ""
            pressAction: () => { if (any) bar.page.downloadPicked() }
        }
        DownloadsCardButton {
            objectName: "pickBarCancel"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            text: "إلغاء"
            pressAction: () => { if (bar.page) bar.page.stopPicking() }
        }
    }
}
