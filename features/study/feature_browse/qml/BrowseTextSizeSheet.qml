import QtQuick
import Qirfa.Theme
import Qirfa.Numerals
import Qirfa.Study

// The browse screen's text size: "حجم الخط", then minus, the shared study-text scale as a
// percentage, plus; a change reaches every study reader at once.
Rectangle {
    id: sheet
    objectName: "browseTextSizeSheet"
    readonly property alias screenScale: studyScale
    implicitHeight: 150
    color: AppColors.card
    radius: 18
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    StudyScreenScale { id: studyScale }

    Column {
        anchors.centerIn: parent
        spacing: 16
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "حجم الخط"
            color: AppColors.textPrimary
            font.family: AppTheme.current.font.family
            font.pixelSize: 16
            font.weight: Font.Bold
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 18
            StudyTopBarButton {
                objectName: "browseSizeShrink"
                glyph: 0xF068
                label: "تصغير الخط"
                active: studyScale.canShrink
                onTapped: studyScale.step(-1)
            }
            Text {
                objectName: "browseSizePercent"
                anchors.verticalCenter: parent.verticalCenter
                width: 64
                horizontalAlignment: Text.AlignHCenter
                text: Numerals.format(String(Math.round(studyScale.current * 100))) + "٪"
                color: AppColors.textPrimary
                font.family: AppTheme.current.font.family
                font.pixelSize: 18
                font.weight: Font.Bold
            }
            StudyTopBarButton {
                objectName: "browseSizeGrow"
                glyph: 0x002B
                label: "تكبير الخط"
                active: studyScale.canGrow
                onTapped: studyScale.step(1)
            }
        }
    }
}
