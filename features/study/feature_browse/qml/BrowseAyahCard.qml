import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Numerals
import Qirfa.Quran.Printed
import Qirfa.Study

// One ayah of the browse list with its feature's content. In browse mode it opens on a tap
// (when it has content), the ayah it was opened at starting open; in read mode every card is
// open and taps do nothing. Opening a card reports `opened` (its ayah becomes the feature's
// last place). The ayah is drawn from the printed page, two rows while closed.
Rectangle {
    id: card
    property string feature
    property color tone: AppColors.accent
    property int surah: 0
    property int ayah: 0
    property string surahName
    property string verseText
    property bool highlighted: false
    property bool reading: false
    property real textScale: 1
    property bool expanded: reading || highlighted
    readonly property alias content: loader
    signal opened()

    onReadingChanged: expanded = reading

    objectName: "browseAyahCard"
    implicitHeight: column.implicitHeight + 2 * pad
    readonly property real pad: reading ? 16 : 12
    radius: 16
    color: AppColors.card
    border.width: highlighted ? 1 : 0
    border.color: Qt.alpha(card.tone, 0.45)

    BrowseAyahContent {
        id: loader
        feature: card.feature
        surah: card.surah
        ayah: card.ayah
        verseText: card.verseText
    }

    Column {
        id: column
        x: card.pad
        y: card.pad
        width: card.width - 2 * card.pad
        spacing: 8

        Item {
            width: parent.width
            height: 24
            Rectangle {
                objectName: "browseAyahChip"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                width: chipText.implicitWidth + 16
                height: 22
                radius: 11
                color: Qt.alpha(card.tone, 0.12)
                Text {
                    id: chipText
                    anchors.centerIn: parent
                    text: "آية " + Numerals.format(String(card.ayah))
                    color: card.tone
                    font.family: AppTheme.current.font.family
                    font.pixelSize: Math.round(11 * card.textScale)
                    font.weight: Font.Bold
                }
            }
            StudySaveButton {
                objectName: "browseCardSave"
                anchors.right: parent.right
                anchors.rightMargin: card.reading ? 0 : 22
                anchors.verticalCenter: parent.verticalCenter
                visible: !loader.loading && loader.hasContent
                compact: true
                size: 13
                color: card.tone
                place: () => StudyPlaceMarks.browsePlace(card.feature, card.surah, card.surahName, card.ayah)
            }
            BusyIndicator {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 14
                height: 14
                visible: loader.loading
                running: visible
                opacity: 0.5
                palette.dark: card.tone
            }
            FaIcon {
                objectName: "browseCardChevron"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: !loader.loading && loader.hasContent && !card.reading
                glyph: 0xF078
                size: 12
                color: card.tone
                rotation: card.expanded ? 180 : 0
                Behavior on rotation { NumberAnimation { duration: 200 } }
            }
            Text {
                objectName: "browseCardNothing"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: !loader.loading && !loader.hasContent
                text: "·"
                color: AppColors.textMuted
                font.pixelSize: 18
            }
        }
        PrintedAyah {
            objectName: "browseCardAyah"
            width: parent.width
            height: implicitHeight
            surah: card.surah
            ayah: card.ayah
            fallbackText: card.verseText
            size: Math.round(24 * card.textScale)
            maxRows: card.expanded ? 0 : 2
            color: Qt.alpha(AppColors.textPrimary, 0.65)
            dark: AppColors.isDark
            surface: AppColors.card
            // The rows are laid from the right by the layout itself, and the typed fallback
            // aligns to the right: mirrored, it would move to the left.
            LayoutMirroring.enabled: false
            LayoutMirroring.childrenInherit: true
        }
        Rectangle {
            visible: contentView.visible
            width: parent.width
            height: 1
            color: AppColors.isDark ? Qt.rgba(1, 1, 1, 0.08) : Qt.rgba(0, 0, 0, 0.06)
        }
        BrowseContentView {
            id: contentView
            objectName: "browseCardContent"
            width: parent.width
            visible: card.expanded && loader.hasContent
            content: visible ? loader.content : null
            helper: loader
            tone: card.tone
            textScale: card.textScale
            surah: card.surah
            ayah: card.ayah
            verseText: card.verseText
        }
    }

    TapHandler {
        enabled: loader.hasContent && !card.reading
        onTapped: {
            card.expanded = !card.expanded
            if (card.expanded)
                card.opened()
        }
    }
}
