import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Quran.Shared

// A study card with nothing for the ayah: the tool's icon, faded and muted, over the card's
// message, both centred. Sizes follow the study text scale, damped: (s − 1) × 0.6 + 1.
Column {
    id: empty
    objectName: "studyCardEmpty"
    // A TrayGlyphs glyph; negative: none.
    property int icon: -1
    // Or the card's icon-font glyph (its head's icon), shown in place of `icon` when set.
    property int faGlyph: 0
    property bool faRegular: false
    property string message: "لا يوجد لهذه الآية"
    property real textScale: 1
    readonly property real damped: (textScale - 1) * 0.6 + 1
    topPadding: 24
    bottomPadding: 28
    spacing: 10
    Accessible.role: Accessible.StaticText
    Accessible.name: message

    FaIcon {
        anchors.horizontalCenter: parent.horizontalCenter
        visible: empty.faGlyph > 0
        glyph: empty.faGlyph
        regular: empty.faRegular
        size: Math.round(26 * empty.damped)
        color: AppColors.textMuted
        opacity: 0.55
    }
    TrayGlyphIcon {
        anchors.horizontalCenter: parent.horizontalCenter
        visible: empty.icon >= 0 && empty.faGlyph <= 0
        glyph: Math.max(0, empty.icon)
        size: Math.round(28 * empty.damped)
        width: size
        height: size
        color: AppColors.textMuted
        opacity: 0.55
    }
    Text {
        width: parent.width
        leftPadding: 16
        rightPadding: 16
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: empty.message
        textFormat: Text.PlainText
        font.family: AppTheme.current.font.family
        font.pixelSize: Math.round(13.5 * empty.damped)
        lineHeight: 1.4
        color: AppColors.textSecondary
    }
}
