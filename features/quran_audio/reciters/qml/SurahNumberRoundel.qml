import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Numerals
import "ReciterIcons.js" as Icons

// The 34-wide circle at a row's start: the surah number in the accent on the accent at 10 %;
// playing, a pause on the accent; paused, a play on the accent (160 ms between the looks).
Item {
    id: roundel
    property int surah: 0
    // SurahPlayback by position: 0 none, 1 playing, 2 paused.
    property int playback: 0

    implicitWidth: 34
    implicitHeight: 34
    Accessible.role: Accessible.StaticText
    Accessible.name: playback === 1 ? "قيد التشغيل" : playback === 2 ? "متوقف مؤقتاً" : ""
    Accessible.ignored: playback === 0

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: roundel.playback === 0 ? Qt.alpha(AppColors.accent, 0.10) : AppColors.accentFill
        Behavior on color { ColorAnimation { duration: 160; easing.type: Easing.OutCubic } }
    }
    Text {
        anchors.centerIn: parent
        visible: roundel.playback === 0
        text: Numerals.format(String(roundel.surah))
        textFormat: Text.PlainText
        color: AppColors.accent
        font.family: AppTheme.current.font.family
        font.pixelSize: 13
        font.weight: Font.Black
    }
    FaIcon {
        anchors.centerIn: parent
        visible: roundel.playback !== 0
        glyph: Icons.glyph(roundel.playback === 1 ? "pause" : "play")
        size: 12
        color: AppColors.onAccentFill
    }
}
