import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Quran.Tray
import Qirfa.Quran.Shared
import Qirfa.Quran.Study.Kit
import Qirfa.Quran.Study

// The rhetoric and reflections tools' card, one family told apart by the tool: its head
// (icon, title, the font stepper for the rhetoric only, the reader and the count line while
// there are notes), then loading, the empty text, or one tile per note in the card's colour:
// the text (the rhetoric's plain and scaled, the reflections' with the Quran's quotations in
// their type and unscaled), its media's links, its source line; the caption «مقاطع مرئية»
// between the last written note and the first clip. Bound to its own section alone.
TrayCarouselCard {
    id: card
    property var tool: overlay.tools[Math.max(0, page - 1)]
    property TrayCardSections sections: null
    readonly property var kind: StudyReflectionRules.kindOf(tool ? tool.name : "")
    readonly property int section: kind.section !== undefined ? kind.section : -1
    readonly property var notes: {
        if (!sections || section < 0)
            return []
        sections.revision
        const v = sections.value(section)
        return Array.isArray(v) ? v : []
    }
    readonly property var tiles: StudyReflectionRules.tiles(notes)
    readonly property bool loading: { if (sections) sections.revision; return !!sections && sections.loading }
    readonly property bool hasNotes: tiles.length > 0
    readonly property color colour: AppColors.chrome.tint(kind.colour || "#9B59B6")
    readonly property real scale_: overlay.textScale
    objectName: "studyReflectionCard-" + (tool ? tool.name : "")
    implicitHeight: scroll.columnHeight

    function openReader() {
        if (card.hasNotes)
            StudyCards.openCardReader(card.overlay, card.kind.icon, StudyReflectionRules.readerSections(card.notes),
                                      card.kind.title)
    }

    StudyCardScroll {
        id: scroll
        card: card
        TrayCardHeader {
            objectName: "trayStudyHead"
            width: parent.width
            kit: card.kit
            partMode: card.partMode
            icon: card.kind.icon || 0
            title: card.kind.title || ""
            showFontStepper: card.kind.stepper === true
            onExpand: card.hasNotes && !card.loading ? card.openReader : null
            trailing: card.hasNotes && !card.loading ? countComponent : null
        }
        StudyCardLoading {
            visible: card.loading
            width: parent.width
            height: visible ? 96 : 0
        }
        StudyCardEmpty {
            visible: !card.loading && !card.hasNotes
            width: parent.width
            faGlyph: card.kind.icon || 0
            message: card.kind.empty || ""
            textScale: card.scale_
        }
        Column {
            visible: !card.loading && card.hasNotes
            width: parent.width
            topPadding: 12
            bottomPadding: 20
            Repeater {
                model: visible ? card.tiles : []
                delegate: Column {
                    id: tile
                    required property var modelData
                    required property int index
                    width: parent.width
                    // The clips' caption, sized by the study text scale, damped as labels are.
                    Text {
                        objectName: "studyReflectionCaption"
                        visible: tile.modelData.captionBefore
                        x: 16
                        width: parent.width - 32
                        height: visible ? implicitHeight + 12 : 0
                        verticalAlignment: Text.AlignVCenter
                        horizontalAlignment: Text.AlignRight
                        text: "مقاطع مرئية"
                        textFormat: Text.PlainText
                        font.family: AppTheme.current.font.family
                        font.pixelSize: Math.round(11.5 * ((card.scale_ - 1) * 0.6 + 1))
                        font.weight: 800
                        color: card.colour
                    }
                    Item { width: 1; height: tile.index > 0 && !tile.modelData.captionBefore ? 10 : 0 }
                    Rectangle {
                        objectName: "studyReflectionTile"
                        x: 12
                        width: parent.width - 24
                        height: tileColumn.implicitHeight + 24
                        radius: 12
                        color: card.kit.card
                        border.width: 1
                        border.color: Qt.alpha(card.colour, card.kind.border || 0.2)
                        Column {
                            id: tileColumn
                            x: 12
                            y: 12
                            width: parent.width - 24
                            spacing: 8
                            StudySelectableText {
                                objectName: "studyReflectionText"
                                visible: card.kind.rich !== true
                                width: parent.width
                                plain: visible ? tile.modelData.text : ""
                                family: AppTextStyles.bookText(15.5).font.family
                                size: 15.5 * card.scale_
                                lineHeightFactor: 1.8
                                color: Qt.alpha(card.kit.text, 0.88)
                                tapAction: card.openReader
                            }
                            WaqafatText {
                                objectName: "studyReflectionRich"
                                visible: card.kind.rich === true
                                width: parent.width
                                note: visible ? tile.modelData.text : ""
                                bodyColor: Qt.alpha(card.kit.text, 0.88)
                                TapHandler { onTapped: card.openReader() }
                            }
                            Repeater {
                                model: tile.modelData.media
                                delegate: Text {
                                    objectName: "studyReflectionMedia"
                                    required property var modelData
                                    visible: !!modelData.openUrl
                                    width: tileColumn.width
                                    text: modelData.isVideo ? "مشاهدة المقطع على يوتيوب" : "المصدر على الشبكة"
                                    textFormat: Text.PlainText
                                    font.family: AppTheme.current.font.family
                                    font.pixelSize: 12
                                    font.underline: true
                                    color: card.colour
                                    TapHandler { onTapped: StudyNoteItems.openLink(parent.modelData.openUrl) }
                                }
                            }
                            Text {
                                objectName: "studyReflectionSource"
                                visible: tile.modelData.source !== ""
                                width: parent.width
                                text: tile.modelData.source
                                textFormat: Text.PlainText
                                wrapMode: Text.WordWrap
                                font.family: AppTheme.current.font.family
                                font.pixelSize: 11
                                color: card.kit.secondaryText
                            }
                        }
                    }
                }
            }
        }
    }
    Component {
        id: countComponent
        Text {
            objectName: "studyReflectionCount"
            text: StudyReflectionRules.count(card.kind.noun || "", card.notes)
            textFormat: Text.PlainText
            font.family: AppTheme.current.font.family
            font.pixelSize: Math.round(10.5 * ((card.scale_ - 1) * 0.6 + 1))
            color: AppColors.textMuted
        }
    }
}
