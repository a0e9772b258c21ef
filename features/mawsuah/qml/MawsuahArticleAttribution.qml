import QtQuick
import Qirfa.Theme

// The end of an article: a divider, then the collection's title, publisher and licence
// (when there is one), centred; only empty space when the collection's index is missing.
Item {
    id: attribution
    property bool shown: false
    property string title
    property string publisher
    property string license

    objectName: "mawsuah-article-attribution"
    implicitHeight: shown ? lines.y + lines.implicitHeight + 40 : 48

    Rectangle {
        visible: attribution.shown
        y: 28
        width: parent.width
        height: 1
        color: AppColors.chrome.border
    }
    Column {
        id: lines
        visible: attribution.shown
        y: 45
        width: parent.width
        spacing: 4
        Text {
            objectName: "mawsuah-attribution-title"
            width: parent.width
            text: attribution.title
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: AppColors.chrome.textSecondary
            font.family: AppTheme.current.font.family
            font.pixelSize: 14
            font.weight: 600
        }
        Text {
            objectName: "mawsuah-attribution-publisher"
            width: parent.width
            text: attribution.publisher
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: AppColors.chrome.textMuted
            font.family: AppTheme.current.font.family
            font.pixelSize: 12
        }
        Text {
            objectName: "mawsuah-attribution-license"
            width: parent.width
            visible: attribution.license !== ""
            text: attribution.license
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: AppColors.chrome.textMuted
            font.family: AppTheme.current.font.family
            font.pixelSize: 12
        }
    }
}
