import QtQuick
import Qirfa.Theme
import Qirfa.Kit

// The card under "خيارات التلاوة": the reader-audio rows (only with the settings controller,
// bound to its values), then for a voice without ayah timings the note and the whole-surah
// repeat, and for a timed one the each-ayah and passage repeats with their details and the
// listener's turn with its length.
ListeningCard {
    id: card
    property var setup: null
    readonly property var s: setup
    readonly property var settings: s ? s.settings : null
    readonly property bool timed: !!s && s.selectedAyahTimed

    Column {
        width: parent.width

        ListeningOptionTile {
            objectName: "ayahHighlightRow"
            visible: !!card.settings
            title: "تظليل الآية وتتبعها في المصحف"
            subtitle: "يبقي المصحف متزامناً مع الآية المسموعة."
            value: !!card.settings && card.settings.readerAudioAyahHighlight
            onChanged: (on) => card.settings.setReaderAudioAyahHighlight(on)
        }
        ListeningOptionTile {
            objectName: "wordHighlightRow"
            visible: !!card.settings
            title: "تظليل الكلمة أثناء التلاوة"
            subtitle: "يتبع إطار خفيف القارئ كلمة كلمة، مع القراء الذين يتوفر لهم ذلك."
            badgeFeature: "reader.wordHighlight"
            enabledRow: !!card.settings && card.settings.readerAudioAyahHighlight
            value: !!card.settings && card.settings.readerAudioWordHighlight
            onChanged: (on) => card.settings.setReaderAudioWordHighlight(on)
        }
        ListeningOptionTile {
            objectName: "nextSurahRow"
            visible: !!card.settings
            title: "متابعة التلاوة إلى السورة التالية"
            subtitle: "عند انتهاء السورة تبدأ التي بعدها. لا يؤثر على «تشغيل الكل» ولا على القوائم، فتلك تُكمل دائماً."
            value: !!card.settings && card.settings.audioContinueToNextSurah
            onChanged: (on) => card.settings.setAudioContinueToNextSurah(on)
        }

        Item {
            objectName: "untimedNote"
            visible: !!card.s && !card.timed
            width: parent.width
            height: visible ? note.implicitHeight + 16 : 0
            FaIcon {
                id: noteIcon
                anchors.right: parent.right
                anchors.rightMargin: 14
                y: 10
                glyph: Fa.circleInfo
                size: 14
                color: AppColors.accent
            }
            Text {
                id: note
                anchors.right: noteIcon.left
                anchors.rightMargin: 8
                anchors.left: parent.left
                anchors.leftMargin: 14
                y: 8
                horizontalAlignment: Text.AlignRight
                text: "تكرار الآية والمقطع والصفحة ووضع التلقين تحتاج توقيتات الآيات، ولا تتوفر لهذا القارئ. اختر قارئاً يدعم التحديد آية بآية، أو كرّر السورة كاملة."
                color: AppColors.textSecondary
                font.pixelSize: 12
                wrapMode: Text.Wrap
            }
        }
        ListeningOptionTile {
            objectName: "surahRepeatRow"
            visible: !!card.s && !card.timed
            title: "تكرار السورة"
            subtitle: "تُعاد السورة من أولها كلما انتهت، حتى توقفها."
            value: !!card.s && card.s.surahRepeatOn
            onChanged: (on) => card.s.surahRepeatOn = on
        }

        ListeningOptionTile {
            objectName: "eachAyahRow"
            visible: card.timed
            title: "تكرار الآية"
            subtitle: "كل آية من المقطع تُتلى بعدد المرات، ثم التي بعدها."
            value: !!card.s && card.s.eachAyahOn
            onChanged: (on) => card.s.eachAyahOn = on
        }
        ListeningRepeatDetails {
            objectName: "eachAyahDetails"
            shown: card.timed && card.s.eachAyahOn
            times: card.s ? card.s.eachAyahTimes : 3
            gapCode: card.s ? card.s.ayahGapCode : 0
            unit: "الآية"
            // With the listener's turn on, its pause stands in for the gap.
            showGap: !!card.s && !card.s.talqeenOn
            onTimesChosen: (times) => card.s.eachAyahTimes = times
            onGapChosen: (code) => card.s.ayahGapCode = code
        }
        ListeningOptionTile {
            objectName: "passageRow"
            visible: card.timed
            title: "تكرار المقطع"
            subtitle: !!card.s && card.s.eachAyahOn ? "بعد آخر آية يعود المقطع من أوله، آيةً آية كما سبق."
                                                   : "يعيد المقطع من بدايته إلى نهايته."
            value: !!card.s && card.s.passageRepeatOn
            onChanged: (on) => card.s.passageRepeatOn = on
        }
        ListeningRepeatDetails {
            objectName: "passageDetails"
            shown: card.timed && card.s.passageRepeatOn
            times: card.s ? card.s.passageTimes : -1
            gapCode: card.s ? card.s.passageGapCode : 0
            unit: "المقطع"
            onTimesChosen: (times) => card.s.passageTimes = times
            onGapChosen: (code) => card.s.passageGapCode = code
        }
        ListeningOptionTile {
            objectName: "talqeenRow"
            visible: card.timed
            title: "وضع التلقين"
            badgeFeature: "reader.talqeen"
            subtitle: !!card.s && card.s.eachAyahOn ? "بعد كل مرة تُتلى فيها الآية يتوقف القارئ لتعيدها بعده."
                                                   : "تُتلى الآية ثم يتوقف القارئ لتعيدها بعده، ثم التي بعدها."
            value: !!card.s && card.s.talqeenOn
            onChanged: (on) => card.s.setTalqeenOn(on)
        }
        ListeningTalqeenDetails {
            objectName: "talqeenDetails"
            shown: card.timed && card.s.talqeenOn
            factor: card.s ? card.s.talqeenFactor : 1.0
            onFactorChosen: (factor) => card.s.setTalqeenFactor(factor)
        }
    }
}
