import QtQuick
import Qirfa.Theme
import Qirfa.Quran.Shared

// A study card whose data is not part of this install: the faded icon, then «بيانات <label>
// غير متوفرة بعد» in bold and a smaller line that it may come in an update, all centred.
Column {
    id: unavailable
    objectName: "studyCardUnavailable"
    // A TrayGlyphs glyph; negative: none.
    property int icon: -1
    property string label: ""
    property real textScale: 1
    readonly property real damped: (textScale - 1) * 0.6 + 1
    topPadding: 24
    bottomPadding: 28
    spacing: 8
    Accessible.role: Accessible.StaticText
    Accessible.name: heading.text + " " + hint.text

    TrayGlyphIcon {
        anchors.horizontalCenter: parent.horizontalCenter
        visible: unavailable.icon >= 0
        glyph: Math.max(0, unavailable.icon)
        size: Math.round(28 * unavailable.damped)
        width: size
        height: size
        color: AppColors.textMuted
        opacity: 0.55
    }
    Text {
        id: heading
        width: parent.width
        leftPadding: 16
        rightPadding: 16
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: "بيانات " + unavailable.label + " غير متوفرة بعد"
        textFormat: Text.PlainText
        font.family: AppTheme.current.font.family
        font.pixelSize: Math.round(14 * unavailable.damped)
        font.weight: Font.Bold
        color: AppColors.textPrimary
    }
    Text {
        id: hint
        width: parent.width
        leftPadding: 16
        rightPadding: 16
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: "قد يتوفر في تحديث قادم للتطبيق."
        textFormat: Text.PlainText
        font.family: AppTheme.current.font.family
        font.pixelSize: Math.round(12 * unavailable.damped)
        color: AppColors.textSecondary
    }
}
