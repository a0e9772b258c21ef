import QtQuick
import Qirfa.Theme
import Qirfa.Quran.Tray
import Qirfa.Quran.Study.Kit
import Qirfa.Quran.Study

// The readings tool's card, its form chosen on every build: while the extras hold ten-readings
// words for the ayah, those words (QiraatAshrList) with their counted head and reader; else the
// plain entries of the qiraat section grouped by word and description (counts in plain digits),
// with the plain section's own loading and empty states. Bound to the qiraat and extras
// sections.
TrayCarouselCard {
    id: card
    property var tool: null
    property TrayCardSections sections: null
    readonly property var extras: { if (sections) sections.revision; return sections ? sections.value(13) : null }
    readonly property var ashrWords: StudyQiraatRules.ashrWords(extras)
    readonly property bool ashr: ashrWords.length > 0
    readonly property bool plainLoading: { if (sections) sections.revision; return !!sections && sections.sectionLoading(11) }
    readonly property var entries: {
        if (!sections)
            return []
        sections.revision
        const value = sections.value(11)
        return Array.isArray(value) ? value : []
    }
    readonly property var groups: ashr ? [] : StudyQiraatRules.plainGroups(entries)
    readonly property string countText: ashr ? StudyQiraatRules.ashrCount(ashrWords) : StudyQiraatRules.plainCount(groups)
    readonly property real scale_: overlay.textScale
    readonly property color accent: AppColors.chrome.tint(Qt.color("#6A5ACD"))
    objectName: "studyQiraatCard"
    implicitHeight: scroll.columnHeight

    function openReader() {
        const sections = card.ashr ? StudyQiraatRules.ashrSections(card.ashrWords) : StudyQiraatRules.plainSections(card.groups)
        StudyCards.openCardReader(card.overlay, 0xF687, sections, "القراءات")
    }

    StudyCardScroll {
        id: scroll
        card: card
        TrayCardHeader {
            objectName: "trayStudyHead"
            width: parent.width
            kit: card.kit
            partMode: card.partMode
            icon: 0xF687
            title: "القراءات"
            onExpand: card.ashr || card.entries.length > 0 ? card.openReader : null
            trailing: card.countText.length > 0 ? countLabel : null
        }
        QiraatAshrList {
            visible: card.ashr
            width: parent.width
            surah: card.overlay.surah
            ayah: card.overlay.ayah
            items: card.ashrWords
            accent: card.accent
            ink: card.kit.text
            soft: card.kit.secondaryText
            scale_: card.scale_
            source: StudyQiraatRules.source()
        }
        StudyCardLoading {
            visible: !card.ashr && card.plainLoading
            width: parent.width
            height: visible ? 96 : 0
        }
        StudyCardEmpty {
            visible: !card.ashr && !card.plainLoading && card.entries.length === 0
            width: parent.width
            faGlyph: 0xF687
            message: "لا يذكر المصدر في هذه الآية خلافًا في فرش الحروف"
            textScale: card.scale_
        }
        Column {
            objectName: "qiraatPlainList"
            visible: !card.ashr && !card.plainLoading && card.entries.length > 0
            width: parent.width
            topPadding: 10
            bottomPadding: 16
            spacing: 14
            Repeater {
                model: card.groups
                delegate: Column {
                    id: group
                    required property var modelData
                    objectName: "qiraatPlainWord"
                    x: 16
                    width: parent.width - 32
                    spacing: 8
                    Text {
                        objectName: "qiraatPlainHeading"
                        width: parent.width
                        text: "﴿ " + group.modelData.word + " ﴾"
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                        font: AppTextStyles.quranText(16).font
                        lineHeight: 1.4
                        color: card.kit.text
                    }
                    Column {
                        width: parent.width
                        spacing: 6
                        Repeater {
                            model: group.modelData.descriptions
                            delegate: Item {
                                id: panel
                                required property var modelData
                                objectName: "qiraatPlainPanel"
                                width: group.width
                                height: panelColumn.implicitHeight
                                Rectangle {
                                    anchors.fill: parent
                                    radius: 10
                                    color: card.kit.card
                                    border.width: 1
                                    border.color: Qt.alpha(card.accent, 0.15)
                                }
                                Column {
                                    id: panelColumn
                                    width: parent.width
                                    padding: 10
                                    spacing: 6
                                    Row {
                                        anchors.right: parent.right
                                        anchors.rightMargin: 10
                                        width: parent.width - 20
                                        layoutDirection: Qt.RightToLeft
                                        spacing: 6
                                        Rectangle {
                                            width: countChip.implicitWidth + 10
                                            height: countChip.implicitHeight + 4
                                            radius: 4
                                            color: Qt.alpha(card.accent, 0.12)
                                            Text {
                                                id: countChip
                                                objectName: "qiraatPlainCount"
                                                anchors.centerIn: parent
                                                text: String(panel.modelData.count)
                                                font.family: AppTheme.current.font.family
                                                font.pixelSize: 10
                                                font.bold: true
                                                color: card.accent
                                            }
                                        }
                                        Text {
                                            objectName: "qiraatPlainText"
                                            width: parent.width - countChip.implicitWidth - 16
                                            text: panel.modelData.text
                                            textFormat: Text.PlainText
                                            horizontalAlignment: Text.AlignRight
                                            wrapMode: Text.WordWrap
                                            font.family: AppTheme.current.font.family
                                            font.pixelSize: 14
                                            font.weight: Font.DemiBold
                                            lineHeight: 1.5
                                            color: card.kit.text
                                        }
                                    }
                                    Flow {
                                        anchors.right: parent.right
                                        anchors.rightMargin: 10
                                        width: parent.width - 20
                                        layoutDirection: Qt.RightToLeft
                                        spacing: 4
                                        Repeater {
                                            model: panel.modelData.readings
                                            delegate: Text {
                                                required property string modelData
                                                objectName: "qiraatPlainReading"
                                                text: "◂ " + modelData
                                                textFormat: Text.PlainText
                                                font.family: AppTheme.current.font.family
                                                font.pixelSize: 12
                                                color: card.kit.secondaryText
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
    }
    Component {
        id: countLabel
        Text {
            objectName: "studyQiraatCount"
            font.family: AppTheme.current.font.family
            font.pixelSize: 11
            color: card.kit.secondaryText
            text: card.countText
        }
    }
}
