import QtQuick
import Qirfa.Theme
import Qirfa.Numerals
import Qirfa.Quran.Index

// A number framed by the index star: the accent fill when marked, a faint accent otherwise.
NumberStar {
    id: star
    property int number: 0
    property bool marked: false
    property real side: 42

    readonly property string label: Numerals.format(number)
    width: side
    height: side
    outlineColor: AppColors.accent
    fillColor: marked ? AppColors.accentFill : Qt.rgba(AppColors.accent.r, AppColors.accent.g, AppColors.accent.b, 0.08)
    Accessible.ignored: true

    Text {
        anchors.centerIn: parent
        text: star.label
        textFormat: Text.PlainText
        font: AppTextStyles.fahrasTabLabel(color, 800, star.label.length < 3 ? 13.5 : 12).font
        lineHeight: 1.0
        color: star.marked ? AppColors.onAccentFill : AppColors.accent
    }
}
