import QtQuick
import Qirfa.Theme
import Qirfa.Quran.Tray
import Qirfa.Quran.Study.Kit
import Qirfa.Quran.Study

// The difficult i'rab's card: one sea-green panel per entry of the books for the ayah, with
// the book's label, the ayahs the entry covers and its text; the count of books in the head,
// the full-screen reader. Bound to the sarf section alone (inside the merged grammar card, one
// of its tabs).
TrayCarouselCard {
    id: card
    property var tool: null
    property TrayCardSections sections: null
    readonly property bool loading: { if (sections) sections.revision; return !!sections && sections.loading }
    readonly property var section: { if (!sections) return []; sections.revision; return sections.value(6) }
    readonly property var panels: StudyIrabRules.sarfPanels(section)
    readonly property bool hasEntries: panels.length > 0
    readonly property real scale_: overlay.textScale
    readonly property int toolGlyph: tool && tool.glyph !== undefined ? tool.glyph : -1
    // The sarf tool's sea green, made readable on the card.
    readonly property color green: AppColors.chrome.tint("#2E8B57")
    objectName: "studySarfCard"
    implicitHeight: scroll.columnHeight

    function openReader() {
        if (card.hasEntries)
            StudyCards.openCardReader(card.overlay, 0xf5fd, StudyIrabRules.sarfSections(card.section), "مشكل الإعراب")
    }

    StudyCardScroll {
        id: scroll
        card: card
        TrayCardHeader {
            objectName: "trayStudyHead"
            width: parent.width
            kit: card.kit
            partMode: card.partMode
            icon: 0xf5fd
            title: "مشكل الإعراب"
            showFontStepper: true
            onExpand: card.hasEntries ? card.openReader : null
            trailing: card.hasEntries ? bookCount : null
        }
        Component {
            id: bookCount
            Text {
                objectName: "studySarfBookCount"
                text: StudyIrabRules.sarfBookCount(card.section)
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
            visible: !card.loading && !card.hasEntries
            width: parent.width
            icon: card.toolGlyph
            faGlyph: 0xf5fd
            message: "لا يتوفر إعراب لهذه الآية في قاعدة البيانات"
            textScale: card.scale_
        }
        Column {
            visible: !card.loading && card.hasEntries
            x: 12
            width: parent.width - 24
            topPadding: 12
            bottomPadding: 20
            spacing: 10
            Repeater {
                model: card.loading ? [] : card.panels
                Rectangle {
                    id: panel
                    required property var modelData
                    objectName: "studySarfPanel"
                    width: parent.width
                    height: panelColumn.implicitHeight + 24
                    radius: 12
                    color: card.kit.card
                    border.width: 1
                    border.color: Qt.rgba(card.green.r, card.green.g, card.green.b, 0.18)
                    Column {
                        id: panelColumn
                        x: 12
                        y: 12
                        width: parent.width - 24
                        spacing: 8
                        Flow {
                            width: parent.width
                            spacing: 8
                            layoutDirection: Qt.RightToLeft
                            Rectangle {
                                objectName: "studySarfLabel"
                                width: label.implicitWidth + 14
                                height: label.implicitHeight + 6
                                radius: 6
                                color: Qt.rgba(card.green.r, card.green.g, card.green.b, 0.12)
                                Text {
                                    id: label
                                    anchors.centerIn: parent
                                    text: panel.modelData.label
                                    textFormat: Text.PlainText
                                    font.family: AppTheme.current.font.family
                                    font.pixelSize: Math.round(10.5)
                                    font.weight: Font.Bold
                                    color: card.green
                                }
                            }
                            Text {
                                objectName: "studySarfRange"
                                visible: text !== ""
                                height: implicitHeight + 4
                                verticalAlignment: Text.AlignVCenter
                                text: panel.modelData.range
                                textFormat: Text.PlainText
                                font.family: AppTheme.current.font.family
                                font.pixelSize: 11
                                font.weight: Font.Bold
                                color: card.kit.secondaryText
                            }
                        }
                        StudySelectableText {
                            objectName: "studySarfText"
                            width: parent.width
                            plain: panel.modelData.body
                            family: AppTextStyles.bookText(15.5).font.family
                            size: 15.5 * card.scale_
                            lineHeightFactor: 1.85
                            color: Qt.rgba(card.kit.text.r, card.kit.text.g, card.kit.text.b, 0.88)
                        }
                    }
                }
            }
        }
    }
}
