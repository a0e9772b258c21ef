import QtQuick
import Qirfa.Theme
import Qirfa.Quran.Printed
import Qirfa.Quran.WordStudy
import Qirfa.Quran.Tray
import Qirfa.Quran.TrayTools
import Qirfa.Quran.Reader
import Qirfa.Quran.ReaderSettings

// The word views a leaf hands its tray: the word strip of the selected ayah (its words on this
// page, the selected ones in the accent, the heading, the speaker and the study pill), the
// ayah's bare line and the word study card. Both read the leaf's word card, whose inputs are made anew for every
// selection; none when the selection has no words to show. The word report sheet opens here
// for the word card and its answer goes back to it.
QtObject {
    id: views
    required property LeafWordCard words
    // The item the report sheet opens over, the tray (for the study pill), the palette and the
    // page's stretch.
    property Item context: null
    property var tray: null
    property var palette: null
    property real stretch: 1

    readonly property Component strip: words.strip ? stripComponent : null
    // The ayah's words as a bare printed line (no heading, selection or buttons), for the
    // study cards that show the ayah.
    readonly property Component line: words.strip ? lineComponent : null
    readonly property Component card: words.card ? cardComponent : null

    function openStudy() {
        if (tray)
            tray.overlay.openWordStudy()
    }

    property Connections reportLink: Connections {
        target: views.words
        function onReportSheetWanted(label, index, word) {
            WordReport.showWordReportSheet(views.context, label, index, word).then(
                answer => views.words.answerReportSheet(answer),
                () => views.words.answerReportSheet(null))
        }
    }

    property Component stripComponent: Component {
        MushafAyahLine {
            objectName: "leafWordStrip"
            readonly property var inputs: views.words.strip
            width: parent ? parent.width : implicitWidth
            wordIndex: inputs ? inputs.wordIndex : null
            words: inputs ? inputs.words : []
            selected: inputs ? inputs.selected : []
            title: inputs ? inputs.heading : ""
            semanticsLabel: inputs ? inputs.text : ""
            wordCount: inputs ? inputs.tokenCount : 0
            accent: views.palette ? views.palette.accent : AppColors.accent
            dark: views.palette ? views.palette.isDark : false
            stretch: views.stretch
            listenOffered: inputs ? inputs.hasPlay : false
            studyOffered: inputs ? inputs.hasOpener : false
            onWord: position => { if (inputs) inputs.tapWord(position) }
            onListen: { if (inputs) inputs.play() }
            onStudy: views.openStudy()
        }
    }

    property Component lineComponent: Component {
        MushafAyahLine {
            objectName: "leafAyahLine"
            readonly property var inputs: views.words.strip
            bare: true
            width: parent ? parent.width : implicitWidth
            wordIndex: inputs ? inputs.wordIndex : null
            words: inputs ? inputs.words : []
            semanticsLabel: inputs ? inputs.text : ""
            wordCount: inputs ? inputs.tokenCount : 0
            accent: views.palette ? views.palette.accent : AppColors.accent
            dark: views.palette ? views.palette.isDark : false
            stretch: views.stretch
        }
    }

    property Component cardComponent: Component {
        WordStudyCard {
            objectName: "leafWordCard"
            readonly property var inputs: views.words.card
            wordIndex: inputs ? inputs.wordIndex : null
            words: inputs ? inputs.words : []
            wordNumber: inputs ? inputs.wordNumber : 1
            ayahWordCount: inputs ? inputs.ayahWordCount : 1
            inkColour: views.palette ? views.palette.ink : "#101010"
            paperColour: views.palette ? views.palette.paper : "#FBF6E9"
            dark: views.palette ? views.palette.isDark : false
            previousAction: inputs && inputs.hasPrevious ? (() => inputs.previousWord()) : null
            nextAction: inputs && inputs.hasNext ? (() => inputs.nextWord()) : null
            listenWordAction: inputs && inputs.hasWordAudio ? (() => inputs.listenWord()) : null
            reciteFromHereAction: inputs && inputs.hasWordAudio ? (() => inputs.reciteFromHere()) : null
            talqinAction: inputs && inputs.hasWordAudio ? (() => inputs.talqin()) : null
            openAyahAction: (surah, ayah) => { if (inputs) inputs.openAyah(surah, ayah) }
            openStudyScreenAction: (screen, properties) => StudyScreens.push(screen, properties, views)
            reportAction: inputs && inputs.hasReport ? (() => inputs.report()) : null
        }
    }
}
