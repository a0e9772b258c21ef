import QtQuick
import Qirfa.Theme
import Qirfa.Study

// One study note: in the surface colour with a border of the accent at 22 % (radius 12), the
// kicker (12 × d, heaviest, accent), the title (book face 14.5 × scale), the place chips when
// the note concerns two places or more (the one holding the tray's ayah filled and inert, the
// others open their first ayah in the edition's numbering), the text as study rich text, the
// media, then "المصدر: " and the source.
Rectangle {
    id: card
    // {heading, title, text, source, media, places}
    property var item: ({})
    property color accent: AppColors.accent
    property color textColor: AppColors.textPrimary
    property color mutedColor: AppColors.textSecondary
    property real textScale: 1
    property int surah: 0
    // The Hafs ayahs of the tray's ayah.
    property var hereAyahs: []
    property var surahName: null
    property var onOpenAyah: null
    readonly property real damped: (textScale - 1) * 0.6 + 1
    readonly property var places: StudyNoteViews.otherPlaces(item || {})

    implicitHeight: column.implicitHeight + 22
    radius: 12
    color: AppColors.surface
    border.width: 1
    border.color: Qt.rgba(accent.r, accent.g, accent.b, 0.22)
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    function nameOf(surah) {
        return typeof surahName === "function" ? surahName(surah) : String(surah)
    }

    Column {
        id: column
        x: 12
        y: 10
        width: card.width - 24

        Text {
            objectName: "studyNoteKicker"
            visible: !!card.item.heading
            width: parent.width
            text: card.item.heading || ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            color: card.accent
            font.family: AppTheme.current.font.family
            font.pixelSize: Math.round(12 * card.damped)
            font.weight: Font.ExtraBold
        }
        Item { visible: !!card.item.heading; width: 1; height: 4 }
        Text {
            objectName: "studyNoteTitle"
            visible: !!card.item.title
            width: parent.width
            text: card.item.title || ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            lineHeight: 1.6
            color: card.textColor
            font.family: AppTextStyles.bookText(14.5).font.family
            font.pixelSize: Math.round(14.5 * card.textScale)
            font.weight: Font.Bold
        }
        Item { visible: !!card.item.title; width: 1; height: 4 }
        Flow {
            objectName: "studyNotePlaces"
            visible: card.places.length > 0
            width: parent.width
            spacing: 6
            Repeater {
                model: card.places
                Rectangle {
                    required property var modelData
                    readonly property bool here: StudyNoteViews.isHere(modelData, card.surah, card.hereAyahs)
                    readonly property string label: StudyNoteViews.placeLabel(modelData, card.nameOf(modelData.surah))
                    objectName: here ? "studyNoteHere" : "studyNotePlace"
                    width: chipText.implicitWidth + 16
                    height: chipText.implicitHeight + 6
                    radius: 8
                    color: here ? Qt.rgba(card.accent.r, card.accent.g, card.accent.b, 0.16) : AppColors.card
                    border.width: 1
                    border.color: Qt.rgba(card.accent.r, card.accent.g, card.accent.b, here ? 0.5 : 0.3)
                    Text {
                        id: chipText
                        anchors.centerIn: parent
                        text: parent.label
                        textFormat: Text.PlainText
                        color: card.accent
                        font.family: AppTheme.current.font.family
                        font.pixelSize: Math.round(11 * card.damped)
                        font.weight: Font.Bold
                    }
                    TapHandler {
                        enabled: !parent.here
                        onTapped: {
                            if (typeof card.onOpenAyah === "function")
                                card.onOpenAyah(parent.modelData.surah, StudyNoteViews.placeAyah(parent.modelData))
                        }
                    }
                }
            }
        }
        Item { visible: card.places.length > 0; width: 1; height: 6 }
        Text {
            objectName: "studyNoteText"
            visible: !!card.item.text
            width: parent.width
            text: card.item.text ? StudyNoteViews.noteText(card.item.text,
                                                           Qt.rgba(card.textColor.r, card.textColor.g, card.textColor.b, 0.88),
                                                           card.textColor, card.textScale) : ""
            textFormat: Text.RichText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            lineHeight: 1.6
            color: card.textColor
        }
        NoteMedia {
            objectName: "studyNoteMedia"
            width: parent.width
            media: card.item.media || []
            accent: card.accent
            mutedColor: card.mutedColor
        }
        Item { visible: !!card.item.source; width: 1; height: 5 }
        Text {
            objectName: "studyNoteSource"
            visible: !!card.item.source
            width: parent.width
            text: "المصدر: " + (card.item.source || "")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            color: Qt.rgba(card.mutedColor.r, card.mutedColor.g, card.mutedColor.b, 0.6)
            font.family: AppTheme.current.font.family
            font.pixelSize: 11
        }
    }
}
