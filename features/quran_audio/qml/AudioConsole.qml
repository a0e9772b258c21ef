import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.QuranAudio

// The audio console: the voices in display order on one side, the chosen voice's surah, the
// source it resolves to and its timings in the middle, the play queue on the other side.
Rectangle {
    id: root

    readonly property AudioConsoleState state: AudioConsoleState {}

    color: AppColors.background
    // The console reads right to left like the rest of the program.
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true
    Component.onCompleted: state.start()

    Text {
        id: title
        anchors.left: parent.left
        anchors.leftMargin: 24
        anchors.top: parent.top
        anchors.topMargin: 20
        text: "لوحة الصوت"
        textFormat: Text.PlainText
        color: AppColors.textPrimary
        font.family: AppTheme.current.headlineSmall.font.family
        font.pixelSize: 24
        font.weight: 800
    }
    Text {
        anchors.left: title.right
        anchors.leftMargin: 16
        anchors.baseline: title.baseline
        text: root.state.status
        textFormat: Text.PlainText
        color: AppColors.textMuted
        font.family: AppTheme.current.bodySmall.font.family
        font.pixelSize: 13
    }

    ListView {
        id: list
        objectName: "voiceList"
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.top: parent.top
        anchors.topMargin: 68
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        width: Math.min(440, root.width * 0.32)
        clip: true
        spacing: 2
        model: root.state.rows
        delegate: AudioConsoleVoiceRow {
            width: list.width
            voice: modelData
            number: index + 1
            selected: modelData.id === root.state.selectedId
            onChosen: root.state.selectedId = modelData.id
        }
    }

    AudioConsoleQueue {
        id: queuePanel
        anchors.right: parent.right
        anchors.rightMargin: 24
        anchors.top: list.top
        width: Math.min(400, root.width * 0.3)
        panel: root.state.queue
        voiceId: root.state.selectedId
    }

    AudioConsoleCache {
        objectName: "cachePanel"
        // Squeezed between the queue and the downloads in a short window: never drawn over them.
        clip: true
        anchors.right: queuePanel.right
        anchors.top: queuePanel.bottom
        anchors.topMargin: 16
        anchors.bottom: downloadsPanel.top
        anchors.bottomMargin: 12
        width: queuePanel.width
        panel: root.state.cache
    }

    AudioConsoleDownloads {
        id: downloadsPanel
        objectName: "downloadsPanel"
        anchors.right: queuePanel.right
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        height: Math.max(220, root.height * 0.36)
        width: queuePanel.width
        panel: root.state.downloads
    }

    Column {
        anchors.left: list.right
        anchors.leftMargin: 24
        anchors.right: queuePanel.left
        anchors.rightMargin: 24
        anchors.top: list.top
        spacing: 12

        Text {
            width: parent.width
            text: "القارئ: " + root.state.selectedId
            textFormat: Text.PlainText
            color: AppColors.textPrimary
            font.family: AppTheme.current.bodyLarge.font.family
            font.pixelSize: 16
            font.weight: 600
        }
        Row {
            anchors.left: parent.left
            spacing: 10
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "السورة"
                textFormat: Text.PlainText
                color: AppColors.textSecondary
                font.family: AppTheme.current.bodyMedium.font.family
                font.pixelSize: 14
            }
            SpinBox {
                objectName: "surahBox"
                from: 1
                to: 114
                value: root.state.surah
                editable: true
                onValueModified: root.state.surah = value
            }
        }
        Repeater {
            model: [
                { label: "المصدر", key: "kind" },
                { label: "العنوان", key: "uri" },
                { label: "الأصل", key: "remoteUrl" },
                { label: "الخادم", key: "server" },
                { label: "الخطأ", key: "error" }
            ]
            delegate: Column {
                width: parent.width
                visible: (root.state.source[modelData.key] || "") !== ""
                spacing: 2
                Text {
                    width: parent.width
                    text: modelData.label
                    textFormat: Text.PlainText
                    color: AppColors.textMuted
                    font.family: AppTheme.current.labelSmall.font.family
                    font.pixelSize: 12
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft
                    text: root.state.source[modelData.key] || ""
                    textFormat: Text.PlainText
                    wrapMode: Text.WrapAnywhere
                    color: modelData.key === "error" ? AppTheme.current.error : AppColors.textPrimary
                    font.family: AppTheme.current.bodyMedium.font.family
                    font.pixelSize: 14
                }
            }
        }

        AudioConsolePlayback {
            width: parent.width
            panel: root.state.playback
            surah: root.state.surah
        }

        AudioConsoleRecovery {
            width: parent.width
            panel: root.state.recovery
        }

        AudioConsoleRecitation {
            width: parent.width
            panel: root.state.recitation
            surah: root.state.surah
            firstWord: root.state.timings.words.length > 0 ? root.state.timings.words[0] : null
        }

        AudioConsoleTimings {
            width: parent.width
            panel: root.state.timings
        }
    }
}
