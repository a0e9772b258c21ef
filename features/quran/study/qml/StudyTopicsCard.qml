import QtQuick
import Qirfa.Theme
import Qirfa.Numerals
import Qirfa.Quran.Tray
import Qirfa.Quran.Study.Kit
import Qirfa.Quran.Study

// The ayah-topics card: the topics the study database files the ayah under, as chips; a tap
// opens a topic (the tray's open topic) and lists its other ayahs as chips that close the
// tray and move the reader, a second tap closes it. Bound to the topics section and to the
// whole tray's rebuilds, which carry the open topic.
TrayCarouselCard {
    id: card
    property var tool: null
    property TrayCardSections sections: null
    readonly property var tray: overlay ? overlay.tray : null
    readonly property bool loading: { if (sections) sections.revision; return !!sections && sections.sectionLoading(8) }
    readonly property var topics: {
        if (!sections)
            return []
        sections.revision
        const v = sections.value(8)
        return Array.isArray(v) ? v : []
    }
    readonly property var openId: { if (tray) tray.trayRevision; return tray ? tray.openTopicId : null }
    readonly property var topicAyahs: { if (tray) tray.trayRevision; return tray ? tray.topicAyahs : [] }
    readonly property bool hasOpen: openId !== null && openId !== undefined
    readonly property real scale_: overlay.textScale
    readonly property real damped: (scale_ - 1) * 0.6 + 1
    readonly property color teal: "#1E8A7A"
    objectName: "studyTopicsCard"
    implicitHeight: scroll.columnHeight

    function isOpen(topic) { return card.hasOpen && topic.topicId !== null && topic.topicId !== undefined && Number(topic.topicId) === Number(card.openId) }
    function ayahLabel(place) {
        if (card.tray)
            card.tray.trayRevision
        return (card.tray ? card.tray.surahName(place.surah) : String(place.surah)) + " " + Numerals.format(String(place.ayah))
    }

    StudyCardScroll {
        id: scroll
        card: card
        TrayCardHeader {
            objectName: "trayStudyHead"
            width: parent.width
            kit: card.kit
            partMode: card.partMode
            icon: 0xf02c
            title: "موضوع الآية"
            subtitle: card.overlay.title
            showFontStepper: false
            trailing: card.topics.length > 0 && !card.loading ? countComponent : null
        }
        StudyCardLoading {
            visible: card.loading
            width: parent.width
            height: visible ? 96 : 0
        }
        StudyCardEmpty {
            visible: !card.loading && card.topics.length === 0
            width: parent.width
            faGlyph: 0xf02c
            message: "لا تتوفر مواضيع مُصنَّفة لهذه الآية في قاعدة البيانات"
            textScale: card.scale_
        }
        Column {
            objectName: "studyTopicsContent"
            visible: !card.loading && card.topics.length > 0
            x: 14
            width: parent.width - 28
            topPadding: 10
            bottomPadding: 16
            spacing: 12
            Flow {
                objectName: "studyTopicChips"
                width: parent.width
                spacing: 8
                layoutDirection: Qt.RightToLeft
                Repeater {
                    model: card.topics
                    delegate: StudyTopicChip {
                        required property var modelData
                        objectName: "studyTopicChip"
                        label: modelData.name
                        open: card.isOpen(modelData)
                        dark: card.kit.dark
                        teal: card.teal
                        textScale: card.damped
                        enabled: modelData.topicId !== null && modelData.topicId !== undefined
                        onTapped: card.tray.toggleTopic(modelData.topicId)
                    }
                }
            }
            Column {
                objectName: "studyTopicAyahs"
                visible: card.hasOpen
                width: parent.width
                spacing: 8
                Text {
                    objectName: "studyTopicAyahsLine"
                    width: parent.width
                    horizontalAlignment: Text.AlignRight
                    text: card.topicAyahs.length === 0 ? "لا آيات أخرى في هذا الموضوع"
                                                       : "آيات الموضوع: " + Numerals.format(String(card.topicAyahs.length))
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    font.family: AppTheme.current.font.family
                    font.pixelSize: Math.round(11.5 * card.damped)
                    font.bold: true
                    color: card.kit.secondaryText
                }
                Flow {
                    width: parent.width
                    spacing: 6
                    layoutDirection: Qt.RightToLeft
                    Repeater {
                        model: card.topicAyahs
                        delegate: Rectangle {
                            required property var modelData
                            objectName: "studyTopicAyah"
                            readonly property string label: card.ayahLabel(modelData)
                            width: ayahText.implicitWidth + 18
                            height: ayahText.implicitHeight + 8
                            radius: 8
                            color: card.kit.card
                            border.width: 1
                            border.color: Qt.alpha(card.kit.accent, 0.35)
                            Text {
                                id: ayahText
                                anchors.centerIn: parent
                                text: parent.label
                                textFormat: Text.PlainText
                                font.family: AppTheme.current.font.family
                                font.pixelSize: Math.round(11.5 * card.damped)
                                font.bold: true
                                color: card.kit.accent
                            }
                            TapHandler { onTapped: card.tray.openAyah(modelData.surah, modelData.ayah) }
                        }
                    }
                }
            }
        }
    }
    Component {
        id: countComponent
        Text {
            objectName: "studyTopicsCount"
            text: StudyCards.countWithTalks(["موضوع واحد", "موضوعان", "موضوعات", "موضوعًا", "موضوع"],
                                            card.topics.map(() => false))
            textFormat: Text.PlainText
            font.family: AppTheme.current.font.family
            font.pixelSize: Math.round(10.5)
            color: card.kit.secondaryText
        }
    }
}
