import QtQuick
import Qirfa.Theme

// The head of a tafsir page: the entry's ayah numbers in large accent figures ("٥–٨" smaller
// for a run of ayahs) beside its surah and "تفسير " and its ayahs, on a soft accent gradient.
Rectangle {
    id: hero
    property string numbers: ""
    property bool spans: false
    property string surahTitle: ""
    property string ayahLabel: ""

    implicitHeight: Math.max(figures.implicitHeight, lines.implicitHeight) + 32
    radius: 24
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true
    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0.0; color: Qt.rgba(AppColors.accent.r, AppColors.accent.g, AppColors.accent.b, 0.04) }
        GradientStop { position: 1.0; color: Qt.rgba(AppColors.accent.r, AppColors.accent.g, AppColors.accent.b, 0.14) }
    }

    Text {
        id: figures
        objectName: "heroNumbers"
        anchors.left: parent.left
        anchors.leftMargin: 20
        anchors.verticalCenter: parent.verticalCenter
        text: hero.numbers
        textFormat: Text.PlainText
        font.family: AppTheme.current.font.family
        font.pixelSize: hero.spans ? 24 : 34
        font.weight: Font.ExtraBold
        color: AppColors.accent
    }
    Column {
        id: lines
        anchors.left: figures.right
        anchors.leftMargin: 16
        anchors.right: parent.right
        anchors.rightMargin: 20
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            objectName: "heroSurah"
            width: parent.width
            text: hero.surahTitle
            textFormat: Text.PlainText
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
            font.family: AppTheme.current.font.family
            font.pixelSize: 20
            font.weight: Font.Bold
            color: AppColors.textPrimary
        }
        Text {
            objectName: "heroAyahs"
            width: parent.width
            text: "تفسير " + hero.ayahLabel
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            font.family: AppTheme.current.font.family
            font.pixelSize: 14
            color: AppColors.textSecondary
        }
    }
}
