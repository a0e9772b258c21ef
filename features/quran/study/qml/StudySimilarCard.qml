import QtQuick
import Qirfa.Theme
import Qirfa.Quran.Tray
import Qirfa.Quran.Printed
import Qirfa.Quran.Study.Kit
import Qirfa.Quran.Study
import Qirfa.Study as StudyViews

// The similar-ayahs tool's card: the ayah strip in the full tray, then three blocks, each only
// when it has something: the memorisation groups holding the ayah, the similar ayahs in boxes
// by the phrase each shares with it (a printed tile per ayah, the phrase in the accent; a tap
// goes to that ayah), and the study database's placement notes. Loading while its section
// loads, or while the extras load and no similar ayah is in yet. Copy and the reader hold the
// similar ayahs (and the reader the notes), never the groups, so with groups alone neither is
// offered.
TrayCarouselCard {
    id: card
    property var tool: null
    property TrayCardSections sections: null
    readonly property var similar: {
        if (!sections)
            return ({})
        sections.revision
        const v = sections.value(3)
        return v && typeof v === "object" ? v : ({})
    }
    readonly property var entries: Array.isArray(similar.entries) ? similar.entries : []
    readonly property var tanzilGroups: Array.isArray(similar.tanzilGroups) ? similar.tanzilGroups : []
    readonly property var notes: {
        if (!sections)
            return []
        sections.revision
        const extras = sections.value(13)
        return extras && Array.isArray(extras.mutashabihatNotes) ? extras.mutashabihatNotes : []
    }
    readonly property var noteItems: { if (sections) sections.revision; return sections ? StudyNoteItems.itemsOf("mutashabihatNotes", sections.value(13)) : [] }
    readonly property var groups: StudySimilarRules.groups(overlay.ayahText, entries)
    readonly property string copyText: StudySimilarRules.copyText(groups)
    readonly property bool loading: {
        if (!sections)
            return false
        sections.revision
        return sections.sectionLoading(3) || (entries.length === 0 && sections.sectionLoading(13))
    }
    readonly property bool hasReader: entries.length > 0 || notes.length > 0
    readonly property bool empty: !hasReader && tanzilGroups.length === 0
    readonly property real scale_: overlay.textScale
    readonly property real damped: (scale_ - 1) * 0.6 + 1
    readonly property color accent: kit.accent
    readonly property color markColour: AppColors.chrome.tint("#CC2222")
    readonly property color tone: AppColors.chrome.tint(AppColors.isDark ? "#7FC8B8" : "#1F6F62")
    readonly property var hereAyahs: StudyNoteItems.hereAyahs(overlay.surah, overlay.ayah)
    objectName: "studySimilarCard"
    implicitHeight: scroll.columnHeight

    function openReader() {
        if (card.hasReader)
            StudyCards.openCardReader(card.overlay, 0xf07e, StudySimilarRules.readerSections(card.entries, card.notes),
                                      "المتشابهات")
    }
    function openAyah(surah, ayah) { card.overlay.tray.openAyah(surah, ayah) }

    StudyCardScroll {
        id: scroll
        card: card
        TrayCardHeader {
            objectName: "trayStudyHead"
            width: parent.width
            kit: card.kit
            partMode: card.partMode
            icon: 0xf07e
            title: StudySimilarRules.title(card.tanzilGroups.length, card.entries.length)
            showFontStepper: false
            onExpand: card.hasReader && !card.loading ? card.openReader : null
            trailing: card.copyText !== "" && !card.loading ? copyComponent : null
        }
        StudyCardLoading {
            visible: card.loading
            width: parent.width
            height: visible ? 96 : 0
        }
        Item {
            visible: !card.loading && card.empty
            width: parent.width
            height: visible ? emptyText.implicitHeight + 48 : 0
            Text {
                id: emptyText
                objectName: "studySimilarEmpty"
                y: 24
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: "لا توجد آيات متشابهة مسجّلة لهذه الآية."
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                font.family: AppTheme.current.font.family
                font.pixelSize: 13 * card.damped
                color: card.kit.secondaryText
            }
        }
        Column {
            objectName: "studySimilarContent"
            visible: !card.loading && !card.empty
            width: parent.width
            bottomPadding: 20
            StudyAyahStrip {
                kit: card.kit
                overlay: card.overlay
                name: "studySimilarAyah"
                textSize: 13.5 * card.scale_
                textColor: Qt.alpha(card.kit.text, 0.88)
            }
            Column {
                x: 12
                width: parent.width - 24
                spacing: 8
                // The memorisation groups.
                Column {
                    objectName: "studySimilarTanzil"
                    visible: card.tanzilGroups.length > 0
                    width: parent.width
                    spacing: 8
                    StudySectionLabel { width: parent.width; text: "التنزيلات"; textScale: card.scale_ }
                    Repeater {
                        model: parent.visible ? card.tanzilGroups : []
                        delegate: StudyViews.TanzilGroupView {
                            required property var modelData
                            objectName: "studySimilarTanzilGroup"
                            width: parent.width
                            group: modelData
                            hereSurah: card.overlay.surah
                            hereAyah: card.overlay.ayah
                            textColor: card.kit.text
                            mutedColor: card.kit.secondaryText
                            tone: card.tone
                            textScale: card.scale_
                            onOpenAyah: (s, a) => card.openAyah(s, a)
                        }
                    }
                    StudySimilarSource { width: parent.width; text: StudySimilarRules.tanzilSource(); objectName: "studySimilarTanzilSource" }
                }
                // The similar ayahs by their shared phrase.
                Column {
                    objectName: "studySimilarPhrases"
                    visible: card.groups.length > 0
                    width: parent.width
                    spacing: 8
                    StudySectionLabel { width: parent.width; text: "جُمَل قد تتشابه على الحافظ"; textScale: card.scale_ }
                    Repeater {
                        model: parent.visible ? card.groups : []
                        delegate: Rectangle {
                            id: box
                            objectName: "studySimilarPhraseBox"
                            required property var modelData
                            width: parent.width
                            height: boxColumn.implicitHeight + 20
                            radius: 12
                            color: Qt.alpha(card.accent, card.kit.dark ? 0.10 : 0.08)
                            border.width: 1
                            border.color: Qt.alpha(card.accent, 0.22)
                            Column {
                                id: boxColumn
                                x: 10
                                y: 10
                                width: parent.width - 20
                                spacing: 8
                                Text {
                                    objectName: "studySimilarPhrase"
                                    width: parent.width
                                    text: box.modelData.phrase
                                    textFormat: Text.PlainText
                                    horizontalAlignment: Text.AlignRight
                                    LayoutMirroring.enabled: false
                                    wrapMode: Text.WordWrap
                                    font.family: AppTextStyles.quranText(15).font.family
                                    font.pixelSize: 15 * card.scale_
                                    lineHeight: 1.85
                                    color: card.accent
                                }
                                Repeater {
                                    model: box.modelData.tiles
                                    delegate: StudySimilarTile {
                                        width: boxColumn.width
                                        owner: card
                                        phrase: box.modelData.phrase
                                    }
                                }
                            }
                        }
                    }
                    StudySimilarSource { width: parent.width; text: StudySimilarRules.phrasesSource(); objectName: "studySimilarPhrasesSource" }
                }
                // The placement notes.
                Column {
                    objectName: "studySimilarNotes"
                    visible: card.noteItems.length > 0
                    width: parent.width
                    spacing: 8
                    StudySectionLabel { width: parent.width; text: "ضبط المواضع"; textScale: card.scale_ }
                    Repeater {
                        model: parent.visible ? card.noteItems : []
                        delegate: StudyViews.StudyNoteCard {
                            required property var modelData
                            objectName: "studySimilarNote"
                            width: parent.width
                            item: modelData
                            accent: card.accent
                            textColor: card.kit.text
                            mutedColor: card.kit.secondaryText
                            textScale: card.scale_
                            surah: card.overlay.surah
                            hereAyahs: card.hereAyahs
                            surahName: s => card.overlay.tray.surahName(s)
                            onOpenAyah: (s, a) => card.openAyah(s, a)
                        }
                    }
                    StudySimilarSource { width: parent.width; text: StudySimilarRules.notesSource(); objectName: "studySimilarNotesSource" }
                }
            }
        }
    }
    Component {
        id: copyComponent
        TrayCopyButton { objectName: "studySimilarCopy"; kit: card.kit; text: card.copyText; toast: "تم نسخ المتشابهات" }
    }
}
