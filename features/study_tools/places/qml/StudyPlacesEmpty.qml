import QtQuick
import Qirfa.Theme
import Qirfa.Kit

// An empty list of places: the icon in the accent at 70 %, the title and the body, centred.
Column {
    id: empty
    property int icon: 0
    property bool iconRegular: false
    property string title
    property string body

    topPadding: 48
    spacing: 10
    FaIcon {
        anchors.horizontalCenter: parent.horizontalCenter
        glyph: empty.icon
        regular: empty.iconRegular
        size: 30
        color: Qt.rgba(AppColors.accent.r, AppColors.accent.g, AppColors.accent.b, 0.7)
    }
    Text {
        width: empty.width
        text: empty.title
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        font.family: AppTheme.current.font.family
        font.pixelSize: 17
        font.weight: 800
        color: AppColors.textPrimary
    }
    Text {
        width: empty.width
        text: empty.body
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        font.family: AppTheme.current.font.family
        font.pixelSize: 14
        color: AppColors.textSecondary
    }
}
