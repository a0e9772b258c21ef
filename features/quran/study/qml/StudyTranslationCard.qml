import QtQuick
import Qirfa.Theme
import Qirfa.Quran.Tray
import Qirfa.Quran.Study.Kit
import Qirfa.Quran.Study

// The translation tool's card: the ayah's translation in the chosen translation, its source,
// the chooser of translation packs, copy and the full-screen reader. Bound to the translation
// section alone; the source, the direction and the reader's subtitle follow the translation
// chosen now. In the full tray the ayah's line stands above the body.
TrayCarouselCard {
    id: card
    property var tool: null
    property TrayCardSections sections: null
    readonly property bool loading: { if (sections) sections.revision; return !!sections && sections.loading }
    // The text, or "" for none.
    readonly property string text: {
        if (!sections)
            return ""
        sections.revision
        const value = sections.value(1)
        return typeof value === "string" ? value : ""
    }
    readonly property bool hasText: text.trim().length > 0
    readonly property var info: { translations.revision; sections ? sections.revision : 0; return translations.info() }
    readonly property real scale_: overlay.textScale
    objectName: "studyTranslationCard"

    function openReader() {
        if (card.hasText)
            StudyCards.openCardReader(card.overlay, 0xf57d, translations.readerSections(card.text), "الترجمة", card.info.subtitle)
    }

    StudyTranslationSource { id: translations }

    Flickable {
        id: body
        anchors.fill: parent
        contentHeight: column.implicitHeight
        boundsBehavior: Flickable.DragOverBounds
        flickableDirection: Flickable.VerticalFlick
        clip: true
        Column {
            id: column
            width: body.width
            TrayCardHeader {
                objectName: "trayStudyHead"
                width: parent.width
                kit: card.kit
                partMode: card.partMode
                icon: 0xf57d
                title: "الترجمة"
                showFontStepper: true
                onExpand: card.hasText ? card.openReader : null
                trailing: Component {
                    Row {
                        spacing: 6
                        TrayHeaderIconButton {
                            objectName: "studyTranslationChooser"
                            kit: card.kit
                            icon: 0xf1ab
                            semanticLabel: "اختيار الترجمة"
                            onTap: () => translations.openPacks(card)
                        }
                        TrayCopyButton {
                            kit: card.kit
                            text: card.text
                            toast: "تم نسخ الترجمة"
                        }
                    }
                }
            }
            // The ayah in the full tray: its printed line from the host, else its text.
            StudyAyahStrip { kit: card.kit; overlay: card.overlay; name: "studyTranslationAyah" }
            StudyCardLoading {
                visible: card.loading
                width: parent.width
                height: visible ? 96 : 0
            }
            Column {
                visible: !card.loading
                width: parent.width
                topPadding: 12
                bottomPadding: 20
                spacing: 12
                TextEdit {
                    objectName: "studyTranslationText"
                    x: 16
                    width: parent.width - 32
                    readOnly: true
                    selectByMouse: true
                    text: card.hasText ? card.text : "لا توجد ترجمة لهذه الآية."
                    textFormat: TextEdit.PlainText
                    wrapMode: TextEdit.Wrap
                    // The direction of the chosen translation's language.
                    readonly property bool rtl: card.hasText ? card.info.rtl : true
                    horizontalAlignment: rtl ? TextEdit.AlignRight : TextEdit.AlignLeft
                    LayoutMirroring.enabled: false
                    font.family: AppTheme.current.font.family
                    font.pixelSize: 15 * card.scale_
                    color: card.hasText ? card.kit.text : card.kit.secondaryText
                    TapHandler { onTapped: card.openReader() }
                }
                Text {
                    objectName: "studyTranslationSource"
                    visible: card.hasText && card.info.source !== ""
                    x: 16
                    width: parent.width - 32
                    // Laid out left to right whatever the card's direction (the mark opens a
                    // left-to-right paragraph before the Arabic label).
                    text: "\u200E" + "المصدر: " + card.info.source
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignLeft
                    LayoutMirroring.enabled: false
                    wrapMode: Text.WordWrap
                    font.family: AppTheme.current.font.family
                    font.pixelSize: 11
                    color: card.kit.secondaryText
                }
            }
        }
    }
    TrayScrollReport { overlay: card.overlay; flickable: body; page: card.page }
}
