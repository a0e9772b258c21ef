import QtQuick
import Qirfa.Theme
import Qirfa.Quran.WordStudy

// The word study card alone in a window, shown in test mode with SQ_GALLERY=word_study over
// the sample page and the study fixture: SQ_GALLERY_SELECT=word (a word with every section,
// the default), phrase, bare (a word the fixture has no facts for: the pack row alone) or
// loading;
// SQ_GALLERY_PACK the word-info pack's state; SQ_GALLERY_DARK=1 the dark palette.
// SQ_GALLERY_STUDY=sample reads the card's real sources over the sample assets instead of the
// fixture, on the word "ٱلصَّلَوٰةَ" of 2:2 (the edition counts "الٓمٓ" with the next words).
Window {
    id: window
    width: 420
    height: 2100
    visible: true
    title: "دراسة الكلمة"
    color: AppColors.background

    readonly property string select: WordStudyGallery.testEnvironment("SQ_GALLERY_SELECT")
    readonly property bool dark: WordStudyGallery.testEnvironment("SQ_GALLERY_DARK") === "1"
    readonly property bool sample: WordStudyGallery.testEnvironment("SQ_GALLERY_STUDY") === "sample"
    // The edition's ayah, its first selected word and how many.
    readonly property int surah: sample ? 2 : 1
    property int ayah: sample ? 2 : (select === "phrase" ? 1 : (select === "bare" ? 2 : 3))
    property int first: sample ? 5 : (select === "phrase" ? 7 : 1)
    readonly property int count: select === "phrase" ? 2 : 1
    property var selection: ({})

    function refresh() {
        selection = WordStudyGallery.selectionOf(surah, ayah, first, count)
    }
    Timer {
        interval: 50
        repeat: true
        running: window.selection.words === undefined
        triggeredOnStart: true
        onTriggered: window.refresh()
    }

    Rectangle {
        anchors.fill: parent
        anchors.margins: 10
        radius: 22
        color: AppColors.card
        border.width: 0.5
        border.color: AppColors.border
        clip: true

        WordStudyCard {
            anchors.fill: parent
            visible: window.selection.words !== undefined
            wordIndex: window.selection.wordIndex || null
            words: window.selection.words || []
            wordNumber: window.selection.wordNumber || 1
            ayahWordCount: window.selection.ayahWordCount || 1
            dark: window.dark
            inkColour: window.dark ? "#efe9dc" : "#1f1b14"
            paperColour: window.dark ? "#1c1a17" : "#fbf7ee"
            back: function() {}
            close: function() {}
            previousAction: window.first > 1 ? function() { window.first -= 1; window.refresh() } : null
            nextAction: window.first + window.count - 1 < (window.selection.ayahWordCount || 0)
                ? function() { window.first += 1; window.refresh() } : null
            listenWordAction: function() {}
            reciteFromHereAction: function() {}
            talqinAction: function() {}
            // The report link opens the word report sheet over the card, as the reader page will.
            reportAction: window.count === 1 ? function() {
                WordReport.showWordReportSheet(window.contentItem, "سورة الفاتحة · الآية " + window.ayah
                                               + " · الكلمة " + window.first, window.selection.wordIndex,
                                               window.selection.words[0])
            } : null
            openAyahAction: function(surah, ayah) {}
        }
    }
}
