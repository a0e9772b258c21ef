import QtQuick
import Qirfa.Theme
import Qirfa.Quran.Printed
import Qirfa.StudyTools.Corpus

// A proper name's title: its printed word at its first place, 30 high, when the name is one
// word and that place maps onto this mushaf; the typed name otherwise and until then.
Item {
    id: nameWord
    property alias nameId: wordState.nameId
    property alias name: wordState.name
    property string fallbackText
    implicitHeight: 34
    height: implicitHeight

    CorpusNameWordState { id: wordState }

    Loader {
        anchors.centerIn: parent
        sourceComponent: wordState.printed ? printed : typed
    }
    Component {
        id: printed
        PrintedWord {
            objectName: "corpusNamePrinted"
            surah: wordState.surah
            ayah: wordState.ayah
            word: wordState.word
            size: 30
            color: AppColors.textPrimary
            fallbackText: nameWord.fallbackText
            semanticsLabel: nameWord.fallbackText
        }
    }
    Component {
        id: typed
        Text {
            objectName: "corpusNameTyped"
            text: nameWord.fallbackText
            textFormat: Text.PlainText
            font: AppTextStyles.quranText(20).font
            color: AppColors.textPrimary
        }
    }
}
