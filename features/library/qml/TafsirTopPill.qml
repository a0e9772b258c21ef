import QtQuick
import Qirfa.Theme

// The top bar's pill: the surah on one line, the ayahs under it, and "يُقرأ الآن" while heard.
Rectangle {
    id: pill
    property string surahTitle: ""
    property string ayahLabel: ""
    property bool heard: false

    height: column.implicitHeight + 12
    radius: height / 2
    color: Qt.rgba(AppColors.card.r, AppColors.card.g, AppColors.card.b, AppColors.isDark ? 0.7 : 0.8)

    Column {
        id: column
        anchors.centerIn: parent
        width: pill.width - 24
        spacing: 0
        Text {
            objectName: "pillSurah"
            width: parent.width
            text: pill.surahTitle
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            maximumLineCount: 1
            font.family: AppTheme.current.font.family
            font.pixelSize: 14
            font.weight: Font.Bold
            color: AppColors.textPrimary
        }
        Text {
            objectName: "pillAyahs"
            width: parent.width
            text: pill.ayahLabel
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            font.family: AppTheme.current.font.family
            font.pixelSize: 12
            color: AppColors.textSecondary
        }
        Text {
            objectName: "pillHeard"
            width: parent.width
            visible: pill.heard
            text: "يُقرأ الآن"
            horizontalAlignment: Text.AlignHCenter
            font.family: AppTheme.current.font.family
            font.pixelSize: 11
            font.weight: Font.Bold
            color: AppColors.accent
        }
    }
}
