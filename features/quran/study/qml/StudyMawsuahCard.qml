import QtQuick
import Qirfa.Theme
import Qirfa.Quran.Shared
import Qirfa.Quran.Tray
import Qirfa.Quran.Study.Kit
import Qirfa.Quran.Study

// The thematic-tafsir card: the encyclopedia topics that cite the ayah, the first six as rows
// (a topic the index lacks leaves its row empty), a line counting the rest; a row opens the
// article at the cited heading. Bound to the encyclopedia's section.
TrayCarouselCard {
    id: card
    property var tool: null
    property TrayCardSections sections: null
    readonly property bool loading: { if (sections) sections.revision; return !!sections && sections.sectionLoading(9) }
    readonly property var value: {
        if (!sections)
            return ({})
        sections.revision
        const v = sections.value(9)
        return v && typeof v === "object" && !Array.isArray(v) ? v : ({})
    }
    readonly property int hits: value.entries ? value.entries.length : 0
    readonly property var rows: value.rows || []
    readonly property bool shown: hits > 0 && value.indexed === true
    readonly property real scale_: overlay.textScale
    readonly property color teal: AppColors.chrome.tint(Qt.color("#1E8A7A"))
    objectName: "studyMawsuahCard"
    implicitHeight: scroll.columnHeight

    StudyCardScroll {
        id: scroll
        card: card
        TrayCardHeader {
            objectName: "trayStudyHead"
            width: parent.width
            kit: card.kit
            partMode: card.partMode
            icon: 0xf558
            title: "التفسير الموضوعي"
            subtitle: card.overlay.title
            showFontStepper: false
            trailing: card.hits > 0 && !card.loading ? countComponent : null
        }
        StudyCardLoading {
            visible: card.loading
            width: parent.width
            height: visible ? 96 : 0
        }
        StudyCardEmpty {
            visible: !card.loading && !card.shown
            width: parent.width
            faGlyph: 0xf558
            message: "لم تُذكر هذه الآية في موضوعات الموسوعة"
            textScale: card.scale_
        }
        Column {
            objectName: "studyMawsuahRows"
            visible: !card.loading && card.shown
            x: 14
            width: parent.width - 28
            topPadding: 6
            bottomPadding: 16
            Repeater {
                model: card.rows
                delegate: Item {
                    required property var modelData
                    readonly property bool missing: modelData.missing === true
                    objectName: missing ? "studyMawsuahGap" : "studyMawsuahRow"
                    width: parent.width
                    height: missing ? 0 : row.implicitHeight
                    visible: !missing
                    CardActionRowView {
                        id: row
                        anchors.fill: parent
                        // Right to left: the icon at the start, the chevron at the end.
                        LayoutMirroring.enabled: true
                        LayoutMirroring.childrenInherit: true
                        icon: 0xf558
                        iconColor: card.teal
                        title: modelData.title || ""
                        subtitle: modelData.subtitle || ""
                        chevron: true
                        ink: card.kit.text
                        muted: card.kit.secondaryText
                        line: card.kit.border
                        onTap: () => StudyMawsuahRules.openArticle(modelData, card.overlay)
                    }
                }
            }
            Text {
                objectName: "studyMawsuahMore"
                visible: card.hits > 6
                width: parent.width
                topPadding: 10
                horizontalAlignment: Text.AlignRight
                text: card.hits > 6 ? StudyMawsuahRules.moreTopics(card.hits - 6) : ""
                textFormat: Text.PlainText
                font.family: AppTheme.current.font.family
                font.pixelSize: Math.round(12 * ((card.scale_ - 1) * 0.6 + 1))
                color: card.kit.secondaryText
            }
        }
    }
    Component {
        id: countComponent
        Text {
            objectName: "studyMawsuahCount"
            text: StudyMawsuahRules.hitCount(card.hits)
            textFormat: Text.PlainText
            font.family: AppTheme.current.font.family
            font.pixelSize: Math.round(10.5)
            color: card.kit.secondaryText
        }
    }
}
