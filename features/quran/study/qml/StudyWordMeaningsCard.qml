import QtQuick
import Qirfa.Theme
import Qirfa.Quran.Printed
import Qirfa.Quran.Tray
import Qirfa.Quran.Study.Kit
import Qirfa.Quran.Study

// The word meanings card: the glossaries' meanings of the ayah's words, one group per word
// (drawn as printed on the page where the ayah has it), each meaning under its book's chip;
// the number of words in the head and the full-screen reader. Says the data is not there yet
// when the study database is missing. Bound to the meanings section alone (inside the merged
// card, one of its tabs).
TrayCarouselCard {
    id: card
    property var tool: null
    property TrayCardSections sections: null
    readonly property bool loading: { if (sections) sections.revision; return !!sections && sections.loading }
    readonly property var section: { if (!sections) return null; sections.revision; return sections.value(5) }
    readonly property bool missing: !loading && !!section && section.missing === true
    readonly property var groups: StudyWordMeaningsRules.groups(section)
    readonly property bool hasGroups: groups.length > 0
    readonly property real scale_: overlay.textScale
    readonly property int toolGlyph: tool && tool.glyph !== undefined ? tool.glyph : -1
    objectName: "studyWordMeaningsCard"
    implicitHeight: scroll.columnHeight

    function openReader() {
        if (card.hasGroups)
            StudyCards.openCardReader(card.overlay, 0xe522, StudyWordMeaningsRules.readerSections(card.section), "معاني الكلمات")
    }

    StudyCardScroll {
        id: scroll
        card: card
        TrayCardHeader {
            objectName: "trayStudyHead"
            width: parent.width
            kit: card.kit
            partMode: card.partMode
            icon: 0xe522
            title: "معاني الكلمات"
            showFontStepper: true
            onExpand: card.hasGroups ? card.openReader : null
            trailing: card.hasGroups ? wordCount : null
        }
        Component {
            id: wordCount
            Text {
                objectName: "studyMeaningsCount"
                text: StudyWordMeaningsRules.wordCount(card.groups.length)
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
        StudyCardUnavailable {
            visible: card.missing
            width: parent.width
            icon: card.toolGlyph
            label: "الكلمات"
            textScale: card.scale_
        }
        StudyCardEmpty {
            visible: !card.loading && !card.missing && !card.hasGroups
            width: parent.width
            icon: card.toolGlyph
            faGlyph: 0xe522
            message: "لا تشرح كتب الغريب كلمات هذه الآية"
            textScale: card.scale_
        }
        Column {
            visible: !card.loading && !card.missing && card.hasGroups
            width: parent.width
            bottomPadding: 12
            Repeater {
                model: card.loading ? [] : card.groups
                // The groups after the first are made over the next frames, so that a swipe to
                // the card does not wait for all of its printed words.
                Loader {
                    id: group
                    required property var modelData
                    required property int index
                    width: parent.width
                    asynchronous: index >= 1
                    sourceComponent: Column {
                        objectName: "studyMeaningGroup"
                        width: group.width
                        Rectangle {
                            visible: group.index > 0
                            width: parent.width
                            height: 1
                            color: Qt.rgba(card.kit.border.r, card.kit.border.g, card.kit.border.b, 60 / 255)
                        }
                        Column {
                            x: 16
                            width: parent.width - 32
                            topPadding: 10
                            bottomPadding: 10
                            spacing: 6
                            PrintedPhraseOr {
                                objectName: "studyMeaningWord"
                                width: parent.width
                                surah: card.overlay.surah
                                ayah: card.overlay.ayah
                                ayahText: card.overlay.ayahText
                                phrase: group.modelData.word
                                size: 28
                                color: card.kit.text
                                fallback: Component {
                                    Text {
                                        objectName: "studyMeaningTypedWord"
                                        text: group.modelData.word
                                        textFormat: Text.PlainText
                                        horizontalAlignment: Text.AlignRight
                                        LayoutMirroring.enabled: false
                                        wrapMode: Text.WordWrap
                                        font: AppTextStyles.quranText(16).font
                                        lineHeightMode: Text.FixedHeight
                                        lineHeight: Math.round(16 * 1.3)
                                        color: card.kit.text
                                    }
                                }
                            }
                            Repeater {
                                model: group.modelData.glosses
                                Row {
                                    id: gloss
                                    required property var modelData
                                    width: parent.width
                                    spacing: 8
                                    layoutDirection: Qt.RightToLeft
                                    Rectangle {
                                        objectName: "studyMeaningChip"
                                        y: 3
                                        width: chip.implicitWidth + 12
                                        height: chip.implicitHeight + 4
                                        radius: 6
                                        color: Qt.rgba(card.kit.accent.r, card.kit.accent.g, card.kit.accent.b, 0.12)
                                        Text {
                                            id: chip
                                            anchors.centerIn: parent
                                            text: gloss.modelData.chip
                                            textFormat: Text.PlainText
                                            font.family: AppTheme.current.font.family
                                            font.pixelSize: 10
                                            font.weight: 800
                                            color: card.kit.accent
                                        }
                                    }
                                    StudySelectableText {
                                        objectName: "studyMeaningText"
                                        width: Math.max(0, gloss.width - chip.implicitWidth - 12 - gloss.spacing)
                                        plain: gloss.modelData.meaning
                                        size: 14 * card.scale_
                                        lineHeightFactor: 1.6
                                        color: Qt.rgba(card.kit.text.r, card.kit.text.g, card.kit.text.b, 0.82)
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
