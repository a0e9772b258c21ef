import QtQuick
import Qirfa.Theme
import Qirfa.Quran.Tray
import Qirfa.Quran.Study.Kit
import Qirfa.Quran.Study
import Qirfa.Study as StudyViews

// The notes card the extras' note tools share: its head (the icon, the title, the count
// label in small muted text and the expand control only while there are items; expanding
// opens the card reader with one section per item), then the common loading state while the
// extras load, the common empty state with the card's icon when there are no items, else the
// notes list with the accent made readable on the palette. Bound to its sections alone.
TrayCarouselCard {
    id: card
    property var tool: null
    property TrayCardSections sections: null
    property int icon: 0
    property string title: ""
    // StudyNoteItem maps: {heading, title, text, source, media, places}.
    property var items: []
    property color accent: AppColors.accent
    property string empty: "لا يوجد لهذه الآية"
    property string footer: ""
    property string countLabel: ""
    readonly property bool loading: { if (sections) sections.revision; return !!sections && sections.loading }
    readonly property bool hasItems: !!items && items.length > 0
    readonly property color tintedAccent: AppColors.chrome.tint(accent)
    readonly property real scale_: overlay.textScale
    objectName: "studyNotesCard"
    // Inside a merged card the member is as tall as its column (the merged card scrolls).
    implicitHeight: column.implicitHeight

    function openReader() {
        if (card.hasItems)
            StudyCards.openCardReader(card.overlay, card.icon, StudyNoteItems.readerSections(card.items), card.title)
    }

    Flickable {
        id: body
        anchors.fill: parent
        contentHeight: column.implicitHeight
        boundsBehavior: Flickable.DragOverBounds
        flickableDirection: Flickable.VerticalFlick
        interactive: !card.partMode
        clip: true
        Column {
            id: column
            width: body.width
            LayoutMirroring.enabled: true
            LayoutMirroring.childrenInherit: true
            TrayCardHeader {
                objectName: "trayStudyHead"
                width: parent.width
                kit: card.kit
                partMode: card.partMode
                icon: card.icon
                title: card.title
                onExpand: card.hasItems && !card.loading ? card.openReader : null
                trailing: card.hasItems && !card.loading && card.countLabel !== "" ? countComponent : null
            }
            StudyCardLoading {
                visible: card.loading
                width: parent.width
                height: visible ? 96 : 0
            }
            StudyCardEmpty {
                visible: !card.loading && !card.hasItems
                width: parent.width
                faGlyph: card.icon
                message: card.empty
                textScale: card.scale_
            }
            StudyViews.StudyNotesList {
                objectName: "studyNotesList"
                visible: !card.loading && card.hasItems
                width: parent.width
                items: visible ? card.items : []
                accent: card.tintedAccent
                textColor: AppColors.textPrimary
                mutedColor: AppColors.textSecondary
                textScale: card.scale_
                surah: card.overlay.surah
                hereAyahs: StudyNoteItems.hereAyahs(card.overlay.surah, card.overlay.ayah)
                surahName: s => card.overlay.tray.surahName(s)
                onOpenAyah: (s, a) => card.overlay.tray.openAyah(s, a)
                footer: card.footer
            }
        }
    }
    Component {
        id: countComponent
        Text {
            objectName: "studyNotesCount"
            text: card.countLabel
            textFormat: Text.PlainText
            font.family: AppTheme.current.font.family
            font.pixelSize: Math.round(10.5 * ((card.scale_ - 1) * 0.6 + 1))
            color: AppColors.textMuted
        }
    }
    TrayScrollReport { overlay: card.overlay; flickable: body; page: card.page }
}
