import QtQuick
import Qirfa.Theme
import Qirfa.Quran.Tray
import Qirfa.Quran.Study.Kit
import Qirfa.Quran.Study

// The graded gharib glossary's card: the ayah's rare words as the glossary explains them
// (NuzhaList), each level opening its book at the word; the number of words in the head.
// Bound to the glossary's section alone (inside the merged card of the word meanings, one of
// its tabs).
TrayCarouselCard {
    id: card
    property var tool: null
    property TrayCardSections sections: null
    readonly property bool loading: { if (sections) sections.revision; return !!sections && sections.loading }
    readonly property var entries: {
        if (!sections)
            return []
        sections.revision
        const value = sections.value(15)
        return Array.isArray(value) ? value : []
    }
    readonly property real scale_: overlay.textScale
    readonly property int toolGlyph: tool && tool.glyph !== undefined ? tool.glyph : -1
    objectName: "studyNuzhaCard"
    implicitHeight: scroll.columnHeight

    StudyCardScroll {
        id: scroll
        card: card
        TrayCardHeader {
            objectName: "trayStudyHead"
            width: parent.width
            kit: card.kit
            partMode: card.partMode
            icon: 0xf19d
            title: "نزهة الغلمان"
            trailing: card.entries.length > 0 ? wordCount : null
        }
        Component {
            id: wordCount
            Text {
                objectName: "studyNuzhaCount"
                text: StudyWordMeaningsRules.wordCount(card.entries.length)
                textFormat: Text.PlainText
                font.family: AppTheme.current.font.family
                font.pixelSize: Math.round(10.5)
                color: card.kit.secondaryText
            }
        }
        StudyCardLoading {
            visible: card.loading
            width: parent.width
            height: visible ? 96 : 0
        }
        StudyCardEmpty {
            visible: !card.loading && card.entries.length === 0
            width: parent.width
            icon: card.toolGlyph
            faGlyph: 0xf19d
            message: "لا يذكر الكتاب من غريب هذه الآية شيئًا"
            textScale: card.scale_
        }
        Item {
            visible: !card.loading && card.entries.length > 0
            width: parent.width
            height: visible ? list.implicitHeight + 32 : 0
            NuzhaList {
                id: list
                x: 12
                y: 12
                width: parent.width - 24
                entries: card.loading ? [] : card.entries
                textColor: card.kit.text
                mutedColor: card.kit.secondaryText
                textScale: card.scale_
                onOpen: (entry) => StudyNuzhaRules.openBook(entry, card.overlay)
            }
        }
    }
}
