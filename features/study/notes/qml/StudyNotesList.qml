import QtQuick
import Qirfa.Theme
import Qirfa.Study

// The notes of a tray card: one StudyNoteCard per item, 10 apart, inset 14 at the sides, 8
// above and 12 below, then the footer centred (9.5, the muted colour at 60 %). The card around
// it scrolls.
Column {
    id: list
    property var items: []
    property color accent: AppColors.accent
    property color textColor: AppColors.textPrimary
    property color mutedColor: AppColors.textSecondary
    property real textScale: 1
    property int surah: 0
    property var hereAyahs: []
    property var surahName: null
    property var onOpenAyah: null
    property string footer: ""

    spacing: 10
    topPadding: 8
    bottomPadding: 12

    Repeater {
        model: list.items
        StudyNoteCard {
            required property var modelData
            required property int index
            objectName: "studyNote-" + index
            x: 14
            width: list.width - 28
            height: implicitHeight
            item: modelData
            accent: list.accent
            textColor: list.textColor
            mutedColor: list.mutedColor
            textScale: list.textScale
            surah: list.surah
            hereAyahs: list.hereAyahs
            surahName: list.surahName
            onOpenAyah: list.onOpenAyah
        }
    }
    Text {
        objectName: "studyNotesFooter"
        visible: list.footer !== ""
        x: 14
        width: list.width - 28
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: list.footer
        textFormat: Text.PlainText
        color: Qt.rgba(list.mutedColor.r, list.mutedColor.g, list.mutedColor.b, 0.6)
        font.family: AppTheme.current.font.family
        font.pixelSize: 10
    }
}
