import QtQuick
import Qirfa.Theme
import Qirfa.Quran.Tray
import Qirfa.Quran.Study.Kit
import Qirfa.Quran.Study

// The rasm tool's card: "الرسم" with the number of the ayah's words the rasm book speaks of,
// then the loading state, the empty text, or the entries' list, whose page link opens the
// rule's page in the printed book (its download offered first when it is missing). Bound to
// the rasm section alone.
TrayCarouselCard {
    id: card
    property var tool: null
    property TrayCardSections sections: null
    readonly property bool loading: { if (sections) sections.revision; return !!sections && sections.loading }
    readonly property var entries: {
        if (!sections)
            return []
        sections.revision
        const value = sections.value(16)
        return Array.isArray(value) ? value : []
    }
    readonly property string countText: StudyRasmRules.countText(entries)
    readonly property real scale_: overlay.textScale
    objectName: "studyRasmCard"
    implicitHeight: scroll.columnHeight

    function openPage(rule) {
        return StudyRasmRules.openPage(card, rule.pdfPage)
    }

    StudyCardScroll {
        id: scroll
        card: card
        TrayCardHeader {
            objectName: "trayStudyHead"
            width: parent.width
            kit: card.kit
            partMode: card.partMode
            icon: 0xF5AD
            title: "الرسم"
            trailing: card.countText.length > 0 ? countLabel : null
        }
        StudyCardLoading {
            visible: card.loading
            width: parent.width
            height: visible ? 96 : 0
        }
        StudyCardEmpty {
            visible: !card.loading && card.entries.length === 0
            width: parent.width
            faGlyph: 0xF5AD
            message: StudyRasmRules.emptyText()
            textScale: card.scale_
        }
        RasmList {
            visible: !card.loading && card.entries.length > 0
            width: parent.width
            surah: card.overlay.surah
            ayah: card.overlay.ayah
            entries: visible ? card.entries : []
            textColor: card.kit.text
            mutedColor: card.kit.secondaryText
            scale_: card.scale_
            onOpenPage: rule => card.openPage(rule)
        }
    }
    Component {
        id: countLabel
        Text {
            objectName: "studyRasmCount"
            font.family: AppTheme.current.font.family
            font.pixelSize: 11
            color: card.kit.secondaryText
            text: card.countText
        }
    }
}
