import QtQuick
import Qirfa.Theme
import Qirfa.SettingsScreens

// Shifts the Hijri date by up to two days either way, with today's date previewed live.
ScreenFrame {
    id: screen

    readonly property alias model: screenState

    objectName: "hijri-date-screen"
    title: "التاريخ الهجري"

    HijriDateScreenState { id: screenState }

    Rectangle {
        width: parent.width
        height: card.implicitHeight + 44
        radius: 32
        color: AppColors.surface
        border.width: 1
        border.color: Qt.rgba(AppColors.accent.r, AppColors.accent.g, AppColors.accent.b, 0.22)
        Column {
            id: card
            x: 16
            y: 22
            width: parent.width - 32
            spacing: 8
            Text {
                width: parent.width
                text: "اليوم"
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                color: AppColors.accent
                font.family: AppTheme.current.font.family
                font.pixelSize: 12
                font.weight: 800
            }
            CrossFadeText {
                objectName: "hijri-preview"
                width: parent.width
                key: screenState.correction
                text: screenState.dateLabel
                color: AppColors.textPrimary
                font.family: AppTheme.current.font.family
                font.pixelSize: 21
                font.weight: 600
                lineHeight: 29
            }
        }
    }
    Item { width: 1; height: 24 }
    SteppedSliderView {
        objectName: "hijri-slider"
        width: parent.width
        model: screenState.slider
    }
    Item { width: 1; height: 8 }
    Text {
        objectName: "hijri-correction"
        width: parent.width
        text: screenState.correctionLabel
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        color: AppColors.textPrimary
        font.family: AppTheme.current.font.family
        font.pixelSize: 16
        font.weight: 700
    }
    Item { width: 1; height: 16 }
    Text {
        width: parent.width
        text: "يُحسب التاريخ بالتقويم، وقد يسبق رؤيةَ الهلال في بلدك أو يتأخر عنها يوماً أو يومين. حرّك المؤشر حتى يوافق التاريخُ ما أُعلن عندك."
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter
        color: AppColors.textSecondary
        font.family: AppTheme.current.font.family
        font.pixelSize: 12
        lineHeightMode: Text.FixedHeight
        lineHeight: 20
    }
}
