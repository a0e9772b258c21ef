import QtQuick
import Qirfa.Theme
import Qirfa.Kit

// A centred icon of 24 in the secondary text colour at 35 % over a message in that colour.
Column {
    id: empty
    property int icon: 0xF002
    property string message

    spacing: 10
    FaIcon {
        anchors.horizontalCenter: parent.horizontalCenter
        glyph: empty.icon
        size: 24
        color: Qt.rgba(AppColors.textSecondary.r, AppColors.textSecondary.g, AppColors.textSecondary.b, 0.35)
    }
    Text {
        objectName: "mawsuah-empty-message"
        anchors.horizontalCenter: parent.horizontalCenter
        text: empty.message
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        font.family: AppTheme.current.font.family
        font.pixelSize: 14
        color: AppColors.textSecondary
    }
}
