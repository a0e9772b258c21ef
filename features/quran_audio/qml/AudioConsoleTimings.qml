import QtQuick
import Qirfa.Theme
import Qirfa.QuranAudio

// The console's timing panel: the answering source, the ayah count and the alignment's words.
Column {
    id: root

    required property AudioTimingPanel panel
    readonly property var timing: panel ? panel.timing : ({})

    spacing: 6

    Rectangle {
        width: parent.width
        height: 1
        color: AppColors.border
    }
    Text {
        width: parent.width
        text: "التوقيتات"
        textFormat: Text.PlainText
        color: AppColors.textPrimary
        font.family: AppTheme.current.bodyLarge.font.family
        font.pixelSize: 16
        font.weight: 600
    }
    Text {
        objectName: "timingSource"
        width: parent.width
        text: root.timing.error !== undefined ? root.timing.error
              : root.timing.source === undefined ? "…"
              : root.timing.source === "" ? "لا توقيتات لهذه السورة"
              : "المصدر: " + root.timing.source + " · الآيات: " + root.timing.ayahCount
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: root.timing.error !== undefined ? AppTheme.current.error : AppColors.textPrimary
        font.family: AppTheme.current.bodyMedium.font.family
        font.pixelSize: 14
    }
    Text {
        width: parent.width
        visible: (root.timing.firstAyah || "") !== ""
        horizontalAlignment: Text.AlignLeft
        text: root.timing.firstAyah || ""
        textFormat: Text.PlainText
        color: AppColors.textMuted
        font.family: AppTheme.current.bodySmall.font.family
        font.pixelSize: 13
    }
    Text {
        width: parent.width
        visible: root.panel && root.panel.wordCount > 0
        text: root.panel ? "كلمات المحاذاة: " + root.panel.wordCount : ""
        textFormat: Text.PlainText
        color: AppColors.textSecondary
        font.family: AppTheme.current.bodyMedium.font.family
        font.pixelSize: 14
    }
    Flow {
        width: parent.width
        spacing: 6
        Repeater {
            model: root.panel ? root.panel.words : []
            delegate: Rectangle {
                required property var modelData
                width: wordText.implicitWidth + 16
                height: wordText.implicitHeight + 10
                radius: 6
                color: AppColors.card
                Text {
                    id: wordText
                    anchors.centerIn: parent
                    text: modelData.text + "  " + modelData.ayah + ":" + modelData.position + "  " + modelData.startMs
                    textFormat: Text.PlainText
                    color: AppColors.textPrimary
                    font.family: AppTheme.current.bodySmall.font.family
                    font.pixelSize: 13
                }
            }
        }
    }
}
