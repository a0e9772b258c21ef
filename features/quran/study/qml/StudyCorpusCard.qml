import QtQuick
import Qirfa.Theme
import Qirfa.Quran.Tray
import Qirfa.Quran.Study.Kit
import Qirfa.Quran.Study

// The corpus tool's card: "تحليل الكلمات" with the number of the ayah's analysed words, then
// the extras' loading state (as long as any of the extras loads), «لا يوجد لهذه الآية», or
// the words' list. Bound to the extras section.
TrayCarouselCard {
    id: card
    property var tool: null
    property TrayCardSections sections: null
    readonly property bool loading: { if (sections) sections.revision; return !!sections && sections.loading }
    readonly property var extras: { if (sections) sections.revision; return sections ? sections.value(13) : null }
    readonly property var words: StudyCorpusRules.words(extras)
    readonly property string countText: StudyCorpusRules.countText(words)
    readonly property real scale_: overlay.textScale
    objectName: "studyCorpusCard"
    implicitHeight: scroll.columnHeight

    StudyCardScroll {
        id: scroll
        card: card
        TrayCardHeader {
            objectName: "trayStudyHead"
            width: parent.width
            kit: card.kit
            partMode: card.partMode
            icon: 0xF4D8
            title: "تحليل الكلمات"
            trailing: card.countText.length > 0 ? countLabel : null
        }
        StudyCardLoading {
            visible: card.loading
            width: parent.width
            height: visible ? 96 : 0
        }
        StudyCardEmpty {
            visible: !card.loading && card.words.length === 0
            width: parent.width
            faGlyph: 0xF4D8
            message: "لا يوجد لهذه الآية"
            textScale: card.scale_
        }
        CorpusWordsList {
            visible: !card.loading && card.words.length > 0
            width: parent.width
            words: visible ? card.words : []
            ink: card.kit.text
            soft: card.kit.secondaryText
            scale_: card.scale_
            context: card
        }
    }
    Component {
        id: countLabel
        Text {
            objectName: "studyCorpusCount"
            font.family: AppTheme.current.font.family
            font.pixelSize: 11
            color: card.kit.secondaryText
            text: card.countText
        }
    }
}
