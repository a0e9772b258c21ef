import QtQuick
import Qirfa.Theme
import Qirfa.Quran.Tray
import Qirfa.Quran.Shared
import Qirfa.Quran.Study.Kit
import Qirfa.Quran.Study

// The reasons-of-revelation tool's card: the asbab asset's text for the ayah with the asset's
// source, then the study books' entries, each under its label. The spinner follows the asbab
// section alone, so the empty text can give way to the books when the extras come in. Copy
// takes the asset's text as stored (the books are not copied).
TrayCarouselCard {
    id: card
    property var tool: null
    property TrayCardSections sections: null
    readonly property var view: {
        if (!sections)
            return StudyAsbabRules.view(null, null)
        sections.revision
        return StudyAsbabRules.view(sections.value(2), sections.value(13))
    }
    readonly property bool loading: { if (sections) sections.revision; return !!sections && sections.sectionLoading(2) }
    readonly property real scale_: overlay.textScale
    readonly property int toolGlyph: tool && tool.glyph !== undefined ? tool.glyph : -1
    objectName: "studyAsbabCard"
    implicitHeight: scroll.columnHeight

    function openReader() {
        if (card.view.any)
            StudyCards.openCardReader(card.overlay, 0xf5da,
                                      StudyAsbabRules.readerSections(card.sections.value(2), card.sections.value(13)),
                                      "أسباب النزول")
    }

    StudyCardScroll {
        id: scroll
        card: card
        TrayCardHeader {
            objectName: "trayStudyHead"
            width: parent.width
            kit: card.kit
            partMode: card.partMode
            icon: 0xf5da
            title: "أسباب النزول"
            showFontStepper: true
            onExpand: card.view.any ? card.openReader : null
            trailing: card.view.hasText ? copyComponent : null
        }
        StudyCardLoading {
            visible: card.loading
            width: parent.width
            height: visible ? 96 : 0
        }
        StudyCardEmpty {
            visible: !card.loading && !card.view.any
            width: parent.width
            icon: card.toolGlyph
            faGlyph: 0xf5da
            message: "لا يوجد سبب نزول محدد لهذه الآية"
            textScale: card.scale_
        }
        Item {
            visible: !card.loading && card.view.any
            width: parent.width
            height: visible ? panel.height + 28 : 0
            Rectangle {
                id: panel
                x: 12
                y: 10
                width: parent.width - 24
                height: content.implicitHeight + 28
                radius: 12
                color: card.kit.card
                border.width: 1
                border.color: card.kit.border
                Column {
                    id: content
                    x: 14
                    y: 14
                    width: parent.width - 28
                    spacing: 10
                    StudySelectableText {
                        objectName: "studyAsbabText"
                        visible: card.view.hasText
                        width: parent.width
                        plain: card.view.text
                        family: AppTextStyles.bookText(16).font.family
                        size: 16 * card.scale_
                        lineHeightFactor: 1.85
                        color: card.kit.text
                        tapAction: card.openReader
                    }
                    Text {
                        objectName: "studyAsbabSource"
                        visible: card.view.source !== ""
                        width: parent.width
                        text: card.view.source
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignRight
                        LayoutMirroring.enabled: false
                        wrapMode: Text.WordWrap
                        font.family: AppTheme.current.font.family
                        font.pixelSize: 11
                        color: card.kit.secondaryText
                    }
                    Repeater {
                        model: card.view.books
                        delegate: Column {
                            objectName: "studyAsbabBook"
                            required property var modelData
                            width: content.width
                            spacing: 4
                            Text {
                                objectName: "studyAsbabBookLabel"
                                width: parent.width
                                text: parent.modelData.label
                                textFormat: Text.PlainText
                                horizontalAlignment: Text.AlignRight
                                LayoutMirroring.enabled: false
                                wrapMode: Text.WordWrap
                                font.family: AppTheme.current.font.family
                                font.pixelSize: 12
                                font.bold: true
                                color: card.kit.accent
                            }
                            WaqafatText {
                                objectName: "studyAsbabBookText"
                                width: parent.width
                                note: parent.modelData.text
                                bodyColor: card.kit.text
                                font.pixelSize: 14 * card.scale_
                            }
                        }
                    }
                }
            }
        }
    }
    Component {
        id: copyComponent
        TrayCopyButton { objectName: "studyAsbabCopy"; kit: card.kit; text: card.view.stored; toast: "تم نسخ سبب النزول" }
    }
}
