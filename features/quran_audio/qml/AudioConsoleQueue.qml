import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.QuranAudio

// The console's queue panel: continuing to the next surah, next and previous, the repeat
// mode and shuffle over the queue list, one-ayah steps, and switching the voice while playing.
Column {
    id: root

    required property AudioQueuePanel panel
    // The voice chosen in the console's list.
    required property string voiceId

    spacing: 8

    readonly property var modeNames: ({ off: "بلا تكرار", one: "تكرار السورة", all: "تكرار القائمة" })
    readonly property var outcomeNames: ({
        unchanged: "القارئ نفسه",
        nothingPlaying: "لا تلاوة جارية",
        continued: "تابع من الموضع نفسه",
        fromSurahStart: "من أول السورة",
        kept: "بقي القارئ السابق",
        failed: "تعذر"
    })

    Text {
        width: parent.width
        text: "قائمة التشغيل"
        textFormat: Text.PlainText
        color: AppColors.textPrimary
        font.family: AppTheme.current.bodyLarge.font.family
        font.pixelSize: 16
        font.weight: 600
    }
    CheckBox {
        objectName: "continueBox"
        text: "المتابعة إلى السورة التالية"
        checked: root.panel.continueToNextSurah
        onToggled: root.panel.continueToNextSurah = checked
    }
    Flow {
        width: parent.width
        spacing: 8
        Button { objectName: "previousButton"; text: "السابق"; onClicked: root.panel.previous() }
        Button { objectName: "nextButton"; text: "التالي"; onClicked: root.panel.next() }
        Button {
            objectName: "repeatModeButton"
            text: root.modeNames[root.panel.repeatMode] || root.panel.repeatMode
            onClicked: root.panel.nextRepeatMode()
        }
        Button {
            objectName: "shuffleButton"
            text: root.panel.shuffle ? "عشوائي: مفعّل" : "عشوائي: متوقف"
            checkable: true
            checked: root.panel.shuffle
            onClicked: root.panel.shuffle = checked
        }
    }
    Rectangle {
        width: parent.width
        height: 200
        color: AppColors.surface
        border.color: AppColors.border
        radius: 6
        ListView {
            id: queueList
            objectName: "queueList"
            anchors.fill: parent
            anchors.margins: 4
            clip: true
            model: root.panel.items
            currentIndex: root.panel.currentIndex
            onCurrentIndexChanged: if (currentIndex >= 0) positionViewAtIndex(currentIndex, ListView.Center)
            onCountChanged: if (currentIndex >= 0) positionViewAtIndex(currentIndex, ListView.Center)
            delegate: Rectangle {
                required property var modelData
                width: queueList.width
                height: 26
                radius: 4
                color: modelData.current ? AppTheme.current.primary : "transparent"
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.left: parent.left
                    anchors.leftMargin: 8
                    text: (modelData.index + 1) + ". " + modelData.surahName + " · " + modelData.reciterId
                          + (root.panel.shuffle ? "  (الدور " + modelData.turn + ")" : "")
                    textFormat: Text.PlainText
                    color: modelData.current ? AppTheme.current.onPrimary : AppColors.textPrimary
                    font.family: AppTheme.current.bodyMedium.font.family
                    font.pixelSize: 13
                    font.weight: modelData.current ? 700 : 400
                }
            }
        }
    }
    Row {
        spacing: 8
        Button {
            objectName: "stepBackButton"
            text: "الآية السابقة"
            enabled: root.panel.canStepBack
            onClicked: root.panel.stepBack()
        }
        Button {
            objectName: "stepForwardButton"
            text: "الآية التالية"
            enabled: root.panel.canStepForward
            onClicked: root.panel.stepForward()
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "الخطوة: " + (root.panel.lastStep || "–")
            textFormat: Text.PlainText
            color: AppColors.textSecondary
            font.family: AppTheme.current.bodyMedium.font.family
            font.pixelSize: 13
        }
    }
    Flow {
        width: parent.width
        spacing: 8
        Button {
            objectName: "switchButton"
            text: "تبديل القارئ أثناء التشغيل"
            enabled: root.voiceId !== ""
            onClicked: root.panel.switchWhilePlaying(root.voiceId)
        }
        Button {
            objectName: "useVoiceButton"
            text: "اعتماد القارئ للتشغيل التالي"
            enabled: root.voiceId !== ""
            onClicked: root.panel.useVoice(root.voiceId)
        }
    }
    Text {
        objectName: "switchOutcome"
        width: parent.width
        wrapMode: Text.Wrap
        text: "نتيجة التبديل: " + (root.panel.switchOutcome
              ? (root.outcomeNames[root.panel.switchOutcome] || root.panel.switchOutcome) + " (" + root.panel.switchOutcome + ")"
              : "–")
              + (root.panel.switchMessage ? " — " + root.panel.switchMessage : "")
        textFormat: Text.PlainText
        color: root.panel.switchOutcome === "kept" || root.panel.switchOutcome === "failed"
               ? AppTheme.current.error : AppColors.textPrimary
        font.family: AppTheme.current.bodyMedium.font.family
        font.pixelSize: 14
    }
}
