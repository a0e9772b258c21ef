import QtQuick
import Qirfa.Theme
import Qirfa.Kit

// No marks at all: the pen over the two centred lines saying how to make one.
Column {
    id: empty
    property color textColor: AppColors.textSecondary
    property string title
    property string hint
    spacing: 16

    FaIcon {
        anchors.horizontalCenter: parent.horizontalCenter
        glyph: 0xF044
        regular: true
        size: 40
        color: Qt.alpha(empty.textColor, 0.4)
    }
    Text {
        objectName: "marksEmptyText"
        width: empty.width
        text: empty.title + "\n" + empty.hint
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        lineHeight: 1.5
        color: empty.textColor
        font.family: AppTheme.current.font.family
        font.pixelSize: 14
    }
}
