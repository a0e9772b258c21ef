import QtQuick
import Qirfa.Theme
import Qirfa.Numerals
import Qirfa.Quran.Study

// Stand-in of the notes list: each note in order as plain text (its heading in the accent,
// its title, its text, links to its places, its media's links, its source), then the footer.
// A place that holds the tray's ayah is not a link; the others open their first ayah in the
// edition's numbering.
Column {
    id: list
    property var items: []
    property color accent: AppColors.accent
    property color textColor: AppColors.textPrimary
    property color mutedColor: AppColors.textSecondary
    property real textScale: 1
    property int surah: 0
    // The Hafs ayahs of the tray's ayah.
    property var hereAyahs: []
    property var surahName: null
    property var onOpenAyah: null
    property string footer: ""
    readonly property real damped: (textScale - 1) * 0.6 + 1

    function placeLabel(place) {
        const name = typeof surahName === "function" ? surahName(place.surah) : String(place.surah)
        const range = Numerals.format(place.from === place.to ? String(place.from) : place.from + "-" + place.to)
        return name + " " + range
    }
    function isHere(place) {
        if (place.surah !== surah)
            return false
        for (let i = 0; i < hereAyahs.length; ++i) {
            if (hereAyahs[i] >= place.from && hereAyahs[i] <= place.to)
                return true
        }
        return false
    }

    spacing: 12
    topPadding: 12
    bottomPadding: 18

    Repeater {
        model: list.items
        delegate: Rectangle {
            id: note
            required property var modelData
            required property int index
            objectName: "studyNote-" + index
            x: 12
            width: list.width - 24
            height: noteColumn.implicitHeight + 20
            radius: 12
            color: "transparent"
            border.width: 1
            border.color: Qt.rgba(list.accent.r, list.accent.g, list.accent.b, 0.35)
            Column {
                id: noteColumn
                x: 12; y: 10
                width: parent.width - 24
                spacing: 6
                StudyTalksLabel {
                    visible: note.modelData.heading === "مقاطع مرئية"
                    width: parent.width
                    textScale: list.textScale
                    color: list.accent
                }
                Text {
                    visible: !!note.modelData.heading && note.modelData.heading !== "مقاطع مرئية"
                    width: parent.width
                    text: note.modelData.heading || ""
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    font.family: AppTheme.current.font.family
                    font.pixelSize: 12 * list.damped
                    font.weight: 700
                    color: list.accent
                }
                Text {
                    objectName: "studyNoteTitle"
                    visible: !!note.modelData.title
                    width: parent.width
                    text: note.modelData.title || ""
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    font.family: AppTextStyles.bookText(15).font.family
                    font.pixelSize: Math.round(15 * list.textScale)
                    font.weight: 700
                    color: list.textColor
                }
                Text {
                    objectName: "studyNoteText"
                    visible: text !== ""
                    width: parent.width
                    text: note.modelData.text || ""
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    font: AppTextStyles.bookText(15 * list.textScale).font
                    lineHeight: 1.6
                    color: list.textColor
                }
                Flow {
                    visible: (note.modelData.places || []).length > 0
                    width: parent.width
                    spacing: 6
                    Repeater {
                        model: note.modelData.places || []
                        delegate: Text {
                            required property var modelData
                            readonly property bool here: list.isHere(modelData)
                            objectName: here ? "studyNoteHere" : "studyNotePlace"
                            text: list.placeLabel(modelData)
                            textFormat: Text.PlainText
                            font.family: AppTheme.current.font.family
                            font.pixelSize: 11.5 * list.damped
                            font.weight: here ? 700 : 400
                            font.underline: !here
                            color: here ? list.textColor : list.accent
                            TapHandler {
                                enabled: !parent.here
                                onTapped: {
                                    if (typeof list.onOpenAyah === "function")
                                        list.onOpenAyah(parent.modelData.surah,
                                                        StudyNoteItems.editionAyah(parent.modelData.surah, parent.modelData.from))
                                }
                            }
                        }
                    }
                }
                Repeater {
                    model: note.modelData.media || []
                    delegate: Text {
                        required property var modelData
                        visible: !!modelData.openUrl
                        width: noteColumn.width
                        text: modelData.isVideo ? "مشاهدة المقطع على يوتيوب" : "المصدر على الشبكة"
                        textFormat: Text.PlainText
                        font.family: AppTheme.current.font.family
                        font.pixelSize: 11.5 * list.damped
                        font.underline: true
                        color: list.accent
                        TapHandler { onTapped: StudyNoteItems.openLink(parent.modelData.openUrl) }
                    }
                }
                Text {
                    visible: !!note.modelData.source
                    width: parent.width
                    text: "المصدر: " + (note.modelData.source || "")
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    font.family: AppTheme.current.font.family
                    font.pixelSize: 11 * list.damped
                    color: list.mutedColor
                }
            }
        }
    }
    Text {
        objectName: "studyNotesFooter"
        visible: list.footer !== ""
        width: list.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: list.footer
        textFormat: Text.PlainText
        font.family: AppTheme.current.font.family
        font.pixelSize: 10
        color: list.mutedColor
    }
}
