import QtQuick
import Qirfa.Theme
import Qirfa.Settings
import Qirfa.Quran.Tray
import Qirfa.Quran.Study.Kit
import Qirfa.Quran.Study
import Qirfa.Study as StudyViews

// The transmitted-sayings tool's card: "التفسير بالمأثور" with the font stepper and the count
// of sayings only once the pack is installed, then the loading state, the empty text for an
// ayah the pack holds nothing for, the ayah's sayings, or, without the pack, its download
// panel. Bound to the sayings section alone ({installed, entries}); the section reloads when
// the pack is installed or removed.
TrayCarouselCard {
    id: card
    property var tool: null
    property TrayCardSections sections: null
    readonly property bool loading: { if (sections) sections.revision; return !!sections && sections.loading }
    readonly property var value: { if (sections) sections.revision; return sections ? sections.value(14) : null }
    readonly property bool installed: !!value && value.installed === true
    readonly property var entries: installed && value.entries ? value.entries : []
    readonly property string countText: StudySayings.countText(entries)
    readonly property color tint: AppColors.chrome.tint(Qt.color("#9C6B30"))
    objectName: "studySayingsCard"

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
                icon: 0xF10E
                title: "التفسير بالمأثور"
                showFontStepper: card.installed
                trailing: card.countText.length > 0 ? countLabel : null
            }
            StudyCardLoading {
                visible: card.loading
                width: parent.width
                height: visible ? 96 : 0
            }
            StudyCardEmpty {
                visible: !card.loading && card.installed && card.entries.length === 0
                width: parent.width
                faGlyph: 0xF10E
                message: "لم يُرْوَ في هذه الآية شيء في هذا الكتاب"
                textScale: card.overlay.textScale
            }
            StudyViews.SayingsList {
                visible: !card.loading && card.installed && card.entries.length > 0
                width: parent.width
                sections: visible ? card.entries : []
                pack: StudySayings
                accent: card.tint
                textColor: AppColors.textPrimary
                mutedColor: AppColors.textSecondary
                textScale: StudyTextScale.current
            }
            StudyViews.SayingsDownloadPanel {
                visible: !card.loading && !card.installed
                width: parent.width
                pack: StudySayings
                accent: card.tint
                mutedColor: AppColors.textSecondary
                textColor: AppColors.textPrimary
            }
        }
    }
    Component {
        id: countLabel
        Text {
            objectName: "studySayingsCount"
            font.family: AppTheme.current.font.family
            font.pixelSize: 11
            color: AppColors.textSecondary
            text: card.countText
        }
    }
    TrayScrollReport { overlay: card.overlay; flickable: body; page: card.page }
}
