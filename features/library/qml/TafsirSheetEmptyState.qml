import QtQuick
import Qirfa.Theme
import Qirfa.Kit

// A sheet's empty view: a glyph over a title and a message, centred.
Column {
    id: empty
    property int glyph: 0
    property string title: ""
    property string message: ""

    spacing: 0
    FaIcon {
        anchors.horizontalCenter: parent.horizontalCenter
        glyph: empty.glyph
        size: 34
        color: Qt.rgba(AppColors.accent.r, AppColors.accent.g, AppColors.accent.b, 0.74)
    }
    Item { width: 1; height: 8 }
    Text {
        objectName: "emptyTitle"
        width: empty.width
        text: empty.title
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        font.family: AppTheme.current.font.family
        font.pixelSize: 17
        font.weight: 800
        color: Qt.rgba(AppColors.textPrimary.r, AppColors.textPrimary.g, AppColors.textPrimary.b, 0.8)
    }
    Item { width: 1; height: 4 }
    Text {
        width: empty.width
        text: empty.message
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        font.family: AppTheme.current.font.family
        font.pixelSize: 13
        lineHeightMode: Text.FixedHeight
        lineHeight: Math.round(font.pixelSize * 1.45)
        color: Qt.rgba(AppColors.textPrimary.r, AppColors.textPrimary.g, AppColors.textPrimary.b, 0.55)
    }
}
