import QtQuick
import Qirfa.Theme
import Qirfa.QuranAudio

// A fully rounded one-line tag: the accent one filled with the accent in the on-accent
// colour, the neutral one on the page background at 88 % with a muted border, in ink.
Rectangle {
    id: tag
    property string text: ""
    property bool accent: false
    property bool compact: false

    implicitWidth: label.implicitWidth + (compact ? 10 : 14)
    implicitHeight: label.implicitHeight + (compact ? 3 : 5)
    radius: height / 2
    color: accent ? AppColors.accent : Qt.alpha(ReciterPalette.background, 0.88)
    border.width: accent ? 0 : 1
    border.color: Qt.alpha(ReciterPalette.muted, 0.5)

    Text {
        id: label
        anchors.centerIn: parent
        text: tag.text
        textFormat: Text.PlainText
        maximumLineCount: 1
        color: tag.accent ? AppColors.onAccent : ReciterPalette.text
        font.family: AppTheme.current.font.family
        font.pixelSize: tag.compact ? 10 : 11
        font.weight: Font.Bold
    }
}
