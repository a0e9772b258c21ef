import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Numerals
import Qirfa.QuranAudio

// The console's cache panel: the chosen voice's surahs as the local audio cache holds them,
// each with its health, bytes and file, those on disk first.
Item {
    id: root

    required property AudioCachePanel panel

    readonly property var present: root.panel.surahs.filter(s => s.health !== "missing")

    function healthColour(health) {
        if (health === "valid")
            return AppColors.accent
        if (health === "partial" || health === "downloading")
            return AppColors.textSecondary
        return AppTheme.current.error
    }

    Rectangle {
        id: rule
        width: parent.width
        height: 1
        color: AppColors.border
    }
    Row {
        id: head
        anchors.top: rule.bottom
        anchors.topMargin: 8
        spacing: 10
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "التخزين المحلي"
            textFormat: Text.PlainText
            color: AppColors.textPrimary
            font.family: AppTheme.current.bodyLarge.font.family
            font.pixelSize: 16
            font.weight: 600
        }
        Button { objectName: "cacheReloadButton"; text: "تحديث"; onClicked: root.panel.reload() }
    }
    Text {
        id: summaryLine
        objectName: "cacheSummary"
        anchors.top: head.bottom
        anchors.topMargin: 6
        width: parent.width
        text: {
            const s = root.panel.summary
            if (root.panel.loading)
                return "جارٍ الفحص…"
            if (s.error)
                return s.error
            return "سليمة " + Numerals.format(s.valid || 0) + " · ناقصة " + Numerals.format(s.partial || 0)
                    + " · تالفة " + Numerals.format((s.corrupt || 0) + (s.unreadable || 0))
                    + " · غائبة " + Numerals.format(s.missing || 0)
                    + " · " + Numerals.format(s.folderBytes || 0) + " بايت"
        }
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: root.panel.summary.error ? AppTheme.current.error : AppColors.textSecondary
        font.family: AppTheme.current.bodyMedium.font.family
        font.pixelSize: 13
    }
    Text {
        id: rootLine
        anchors.top: summaryLine.bottom
        anchors.topMargin: 2
        width: parent.width
        horizontalAlignment: Text.AlignLeft
        text: root.panel.summary.root ? root.panel.summary.root + "/" + root.panel.summary.voice : ""
        textFormat: Text.PlainText
        wrapMode: Text.WrapAnywhere
        color: AppColors.textMuted
        font.family: AppTheme.current.bodySmall.font.family
        font.pixelSize: 11
    }
    ListView {
        id: list
        objectName: "cacheList"
        anchors.top: rootLine.bottom
        anchors.topMargin: 8
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        spacing: 4
        model: root.present
        delegate: Column {
            width: list.width
            spacing: 1
            Row {
                spacing: 8
                Text {
                    text: "سورة " + Numerals.format(modelData.surah)
                    textFormat: Text.PlainText
                    color: AppColors.textPrimary
                    font.family: AppTheme.current.bodyMedium.font.family
                    font.pixelSize: 14
                    font.weight: 600
                }
                Text {
                    objectName: "cacheHealth" + modelData.surah
                    text: modelData.health
                    textFormat: Text.PlainText
                    color: root.healthColour(modelData.health)
                    font.family: AppTheme.current.bodyMedium.font.family
                    font.pixelSize: 14
                    font.weight: 700
                }
                Text {
                    text: Numerals.format(modelData.bytes) + " بايت"
                          + (modelData.expectedTotal > 0 ? " من " + Numerals.format(modelData.expectedTotal) : "")
                          + (modelData.resumable ? " · قابلة للاستئناف" : "")
                    textFormat: Text.PlainText
                    color: AppColors.textSecondary
                    font.family: AppTheme.current.bodyMedium.font.family
                    font.pixelSize: 13
                }
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignLeft
                text: modelData.path
                textFormat: Text.PlainText
                wrapMode: Text.WrapAnywhere
                color: AppColors.textMuted
                font.family: AppTheme.current.bodySmall.font.family
                font.pixelSize: 11
            }
        }
        Text {
            anchors.top: parent.top
            visible: !root.panel.loading && root.present.length === 0 && !root.panel.summary.error
            text: "لا شيء من سور هذا القارئ على الجهاز"
            textFormat: Text.PlainText
            color: AppColors.textMuted
            font.family: AppTheme.current.bodyMedium.font.family
            font.pixelSize: 13
        }
    }
}
