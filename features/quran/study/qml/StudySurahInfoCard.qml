import QtQuick
import Qirfa.Theme
import Qirfa.Settings
import Qirfa.Quran.Tray
import Qirfa.Quran.Study.Kit
import Qirfa.Quran.Study
import Qirfa.Study

// The surah information tool's card: "عن السورة" with the expand control only when the study
// data has information for the surah (it opens the full screen, the tray staying open under
// it), then the common loading state while the extras load, the empty text when there is no
// information, else the information view (not full screen) with the tray's facts. Bound to
// the extras section alone.
TrayCarouselCard {
    id: card
    property var tool: null
    property TrayCardSections sections: null
    readonly property bool loading: { if (sections) sections.revision; return !!sections && sections.loading }
    readonly property var extras: { if (sections) sections.revision; return sections ? sections.value(13) : null }
    readonly property bool hasInfo: !loading && !!extras && !!extras.surahInfo
    // Built fresh: the names and counts may come in after the extras.
    readonly property var facts: { card.overlay.tray.trayRevision; extras; return StudySurahInfo.facts(card.overlay) }
    objectName: "studySurahInfoCard"
    // Inside a merged card the member is as tall as its content (the merged card scrolls).
    implicitHeight: column.implicitHeight

    function openScreen() {
        StudySurahInfo.open(card.overlay, (s, a) => card.overlay.tray.openAyah(s, a))
    }

    Column {
        id: column
        width: parent.width
        height: card.partMode ? implicitHeight : parent.height
        LayoutMirroring.enabled: true
        LayoutMirroring.childrenInherit: true
        TrayCardHeader {
            id: head
            objectName: "trayStudyHead"
            width: parent.width
            kit: card.kit
            partMode: card.partMode
            icon: 0xF05A
            title: "عن السورة"
            onExpand: card.hasInfo ? card.openScreen : null
        }
        StudyCardLoading {
            visible: card.loading
            width: parent.width
            height: visible ? 96 : 0
        }
        StudyCardEmpty {
            visible: !card.loading && !card.hasInfo
            width: parent.width
            faGlyph: 0xF05A
            message: "لا تتوفر معلومات عن هذه السورة"
            textScale: card.overlay.textScale
        }
        SurahInfoView {
            id: infoView
            visible: card.hasInfo
            width: parent.width
            height: !visible ? 0 : card.partMode ? contentHeight : column.height - head.height
            interactive: !card.partMode
            facts: card.facts
            textColor: AppColors.textPrimary
            mutedColor: AppColors.textSecondary
            textScale: StudyTextScale.current
            fullScreen: false
            onOpenAyah: (s, a) => card.overlay.tray.openAyah(s, a)
        }
    }
    TrayScrollReport { overlay: card.overlay; flickable: infoView; page: card.page }
}
