import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.QuranAudio

// The console's recitation panel: ayah-level commands on the surah shown, from the ayah
// chosen here, and the repeat state the playback service publishes.
Column {
    id: root

    required property AudioRecitationPanel panel
    required property int surah
    // The first word of the surah's alignment ({ayah, startMs, endMs}), when it has one.
    property var firstWord: null

    spacing: 8

    Rectangle {
        width: parent.width
        height: 1
        color: AppColors.border
    }
    Row {
        spacing: 12
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "تلاوة الآيات"
            textFormat: Text.PlainText
            color: AppColors.textPrimary
            font.family: AppTheme.current.bodyLarge.font.family
            font.pixelSize: 16
            font.weight: 600
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "من الآية"
            textFormat: Text.PlainText
            color: AppColors.textMuted
            font.family: AppTheme.current.bodyMedium.font.family
            font.pixelSize: 14
        }
        SpinBox {
            objectName: "ayahBox"
            from: 1
            to: 286
            value: root.panel.ayah
            onValueModified: root.panel.ayah = value
        }
    }
    Flow {
        width: parent.width
        spacing: 8
        Button { objectName: "ayahButton"; text: "آية"; onClicked: root.panel.playAyah(root.surah) }
        Button {
            objectName: "wordButton"
            text: "كلمة"
            enabled: root.firstWord !== null
            onClicked: root.panel.playWord(root.surah, root.firstWord.ayah, root.firstWord.startMs, root.firstWord.endMs)
        }
        Button { objectName: "repeatButton"; text: "تكرار ×٣"; onClicked: root.panel.repeatAyah(root.surah) }
        Button { objectName: "fromButton"; text: "من الآية، كل آية مرتين"; onClicked: root.panel.playFromAyah(root.surah) }
        Button { objectName: "passageButton"; text: "مقطع ×٢ مع مهلة ودور السامع"; onClicked: root.panel.playPassage(root.surah) }
        Button { objectName: "turnsButton"; text: "مقطع بدور السامع"; onClicked: root.panel.playTurns(root.surah) }
        Button { objectName: "listButton"; text: "مقطعان ×٢"; onClicked: root.panel.playPassageList(root.surah) }
        Button { objectName: "endRepeatButton"; text: "إنهاء التكرار"; onClicked: root.panel.endRepeat() }
    }
    Column {
        spacing: 4
        Repeater {
            model: [
                { label: "العنوان", value: root.panel.mediaTitle || "–" },
                { label: "التكرار", value: root.panel.repeatCount !== 0
                        ? "بقي " + root.panel.repeatRemaining + " من " + root.panel.repeatCount : "–" },
                { label: "الانتظار", value: root.panel.repeatWaiting
                        ? (root.panel.waitEndsAt ? "حتى " + root.panel.waitEndsAt : "بلا موعد") : "–" },
                { label: "دور السامع", value: root.panel.talqeenActive ? "مفعّل" : "–" },
                { label: "الخطأ", value: root.panel.lastFailure || "–" }
            ]
            delegate: Text {
                required property var modelData
                objectName: "recitation:" + modelData.label
                text: modelData.label + ": " + modelData.value
                textFormat: Text.PlainText
                color: modelData.label === "الانتظار" && modelData.value !== "–" ? AppTheme.current.primary
                     : modelData.label === "الخطأ" && modelData.value !== "–" ? AppTheme.current.error
                     : AppColors.textPrimary
                font.family: AppTheme.current.bodyMedium.font.family
                font.pixelSize: 14
                font.weight: modelData.label === "الانتظار" && modelData.value !== "–" ? 700 : 400
            }
        }
    }
}
