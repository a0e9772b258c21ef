import QtQuick
import Qirfa.Theme
import Qirfa.Quran.Tray
import Qirfa.Quran.Study.Kit
import Qirfa.Quran.Study
import Qirfa.StudyTools.Qa

// The questions card: the extras' questions on the ayah, one question card each (no question
// set, so no save button, and no answer callback), then the encyclopedia's source line.
TrayCarouselCard {
    id: card
    property var tool: null
    property TrayCardSections sections: null
    readonly property bool loading: { if (sections) sections.revision; return !!sections && sections.loading }
    readonly property var extras: { if (sections) sections.revision; return sections ? sections.value(13) : null }
    readonly property var items: extras && Array.isArray(extras.qaItems) ? extras.qaItems : []
    readonly property real scale_: overlay.textScale
    objectName: "studyQaCard"
    implicitHeight: scroll.columnHeight

    StudyCardScroll {
        id: scroll
        card: card
        TrayCardHeader {
            objectName: "trayStudyHead"
            width: parent.width
            kit: card.kit
            partMode: card.partMode
            icon: 0xf059
            title: "سؤال وجواب"
            subtitle: card.overlay.title
            showFontStepper: false
            trailing: card.items.length > 0 && !card.loading ? countComponent : null
        }
        StudyCardLoading {
            visible: card.loading
            width: parent.width
            height: visible ? 96 : 0
        }
        StudyCardEmpty {
            visible: !card.loading && card.items.length === 0
            width: parent.width
            faGlyph: 0xf059
            message: "لا يوجد لهذه الآية"
            textScale: card.scale_
        }
        Column {
            objectName: "studyQaList"
            visible: !card.loading && card.items.length > 0
            x: 14
            width: parent.width - 28
            topPadding: 10
            bottomPadding: 16
            spacing: 10
            Repeater {
                model: card.loading ? [] : card.items
                delegate: QaCard {
                    required property var modelData
                    width: parent.width
                    item: modelData
                    textScale: card.scale_
                }
            }
            Text {
                objectName: "studyQaSource"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: StudyNotesFooters.questions()
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                font.family: AppTheme.current.font.family
                font.pixelSize: 10
                color: card.kit.secondaryText
            }
        }
    }
    Component {
        id: countComponent
        Text {
            objectName: "studyQaCount"
            text: StudyCards.countWithTalks("question", card.items.map(() => false))
            textFormat: Text.PlainText
            font.family: AppTheme.current.font.family
            font.pixelSize: Math.round(10.5)
            color: card.kit.secondaryText
        }
    }
}
