import QtQuick
import Qirfa.Theme
import Qirfa.Quran.Tray
import Qirfa.Quran.Study.Kit
import Qirfa.Quran.Study

// The i'rab tool's card: the classic i'rab of the ayah with its book's source line, copy and
// the full-screen reader; loading, or «لا يتوفر إعراب لهذه الآية» when there is none. Bound
// to the i'rab section alone (inside the merged grammar card, one of its tabs).
TrayCarouselCard {
    id: card
    property var tool: null
    property TrayCardSections sections: null
    readonly property bool loading: { if (sections) sections.revision; return !!sections && sections.loading }
    // The stored text, or "" for none.
    readonly property string text: {
        if (!sections)
            return ""
        sections.revision
        const value = sections.value(4)
        return typeof value === "string" ? value : ""
    }
    readonly property bool hasText: text.length > 0
    readonly property real scale_: overlay.textScale
    readonly property int toolGlyph: tool && tool.glyph !== undefined ? tool.glyph : -1
    objectName: "studyIrabCard"
    implicitHeight: scroll.columnHeight

    function openReader() {
        if (card.hasText)
            StudyCards.openCardReader(card.overlay, 0xf687, StudyIrabRules.irabSections(card.text), "إعراب")
    }

    StudyCardScroll {
        id: scroll
        card: card
        TrayCardHeader {
            objectName: "trayStudyHead"
            width: parent.width
            kit: card.kit
            partMode: card.partMode
            icon: 0xf687
            title: "إعراب"
            showFontStepper: true
            onExpand: card.hasText ? card.openReader : null
            trailing: Component {
                TrayCopyButton { objectName: "studyIrabCopy"; kit: card.kit; text: card.text; toast: "تم نسخ الإعراب" }
            }
        }
        StudyCardLoading {
            visible: card.loading
            width: parent.width
            height: visible ? 96 : 0
        }
        StudyCardEmpty {
            visible: !card.loading && !card.hasText
            width: parent.width
            icon: card.toolGlyph
            faGlyph: 0xf687
            message: "لا يتوفر إعراب لهذه الآية"
            textScale: card.scale_
        }
        Column {
            visible: !card.loading && card.hasText
            width: parent.width
            topPadding: 12
            bottomPadding: 20
            spacing: 12
            StudySelectableText {
                objectName: "studyIrabText"
                x: 16
                width: parent.width - 32
                plain: StudyIrabRules.irabBody(card.text)
                family: AppTextStyles.bookText(15.5).font.family
                size: 15.5 * card.scale_
                lineHeightFactor: 1.9
                color: card.kit.text
                tapAction: card.openReader
            }
            Text {
                objectName: "studyIrabSource"
                x: 16
                width: parent.width - 32
                text: StudyIrabRules.irabSource()
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignRight
                LayoutMirroring.enabled: false
                wrapMode: Text.WordWrap
                font.family: AppTheme.current.font.family
                font.pixelSize: 11
                color: card.kit.secondaryText
                opacity: 0.6
            }
        }
    }
}
