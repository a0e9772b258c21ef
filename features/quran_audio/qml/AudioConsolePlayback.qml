import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.QuranAudio

// The console's playback panel: what the playback service publishes, and its transport.
Column {
    id: root

    required property AudioPlaybackPanel panel
    required property int surah

    spacing: 8

    Rectangle {
        width: parent.width
        height: 1
        color: AppColors.border
    }
    Text {
        width: parent.width
        text: "التشغيل"
        textFormat: Text.PlainText
        color: AppColors.textPrimary
        font.family: AppTheme.current.bodyLarge.font.family
        font.pixelSize: 16
        font.weight: 600
    }
    Flow {
        width: parent.width
        spacing: 8
        Button { objectName: "playButton"; text: "تشغيل السورة"; onClicked: root.panel.play(root.surah) }
        Button { objectName: "pauseButton"; text: "إيقاف مؤقت"; onClicked: root.panel.pause() }
        Button { objectName: "resumeButton"; text: "متابعة"; onClicked: root.panel.resume() }
        Button { objectName: "stopButton"; text: "إيقاف"; onClicked: root.panel.stop() }
        Button { objectName: "backButton"; text: "−١٠ ث"; onClicked: root.panel.seekBy(-10) }
        Button { objectName: "forwardButton"; text: "+١٠ ث"; onClicked: root.panel.seekBy(10) }
        Button {
            objectName: "speedButton"
            text: "السرعة ×" + root.panel.speed.toFixed(2)
            onClicked: root.panel.nextSpeed()
        }
    }
    Column {
        spacing: 4
        Repeater {
            model: [
                { label: "الحالة", value: root.panel.status },
                { label: "القارئ", value: root.panel.voiceId },
                { label: "السورة", value: root.panel.surah > 0 ? root.panel.surah + " · " + root.panel.surahName : "–" },
                { label: "الآية", value: root.panel.ayah > 0 ? String(root.panel.ayah) : "–" },
                { label: "الموضع", value: root.panel.clock(root.panel.positionMs) + " / " + root.panel.clock(root.panel.durationMs) },
                { label: "المصدر", value: root.panel.sourceKind || "–" },
                { label: "الخطأ", value: root.panel.error || root.panel.lastFailure || "–" }
            ]
            delegate: Text {
                required property var modelData
                text: modelData.label + ": " + modelData.value
                textFormat: Text.PlainText
                color: modelData.label === "الخطأ" && modelData.value !== "–" ? AppTheme.current.error : AppColors.textPrimary
                font.family: AppTheme.current.bodyMedium.font.family
                font.pixelSize: 14
            }
        }
    }
}
