import QtQuick
import Qirfa.Theme
import Qirfa.QuranAudio

// One count of the stats row: the label, a space and the count in its colour (the muted ink
// when none) on that colour at 14 % (dark) or 10 % (light).
Rectangle {
    id: pill
    property string label: ""
    property string count: ""
    property color tone: ReciterPalette.muted

    implicitWidth: text.implicitWidth + 20
    implicitHeight: 26
    radius: height / 2
    color: Qt.alpha(tone, ReciterPalette.dark ? 0.14 : 0.10)
    Accessible.role: Accessible.StaticText
    Accessible.name: label + " " + count

    Text {
        id: text
        anchors.centerIn: parent
        text: pill.label + " " + pill.count
        textFormat: Text.PlainText
        color: pill.tone
        font.family: AppTheme.current.font.family
        font.pixelSize: 12
        font.weight: Font.DemiBold
        Accessible.ignored: true
    }
}
