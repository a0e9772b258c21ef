import QtQuick
import Qirfa.Theme
import Qirfa.Numerals

// Stand-in of a memorisation group's view: its title in the group's tone, its places as
// plain lines (a place other than the current ayah opens its first ayah), its note.
Column {
    id: view
    property var group: ({})
    property int currentSurah: 0
    property int currentAyah: 0
    property color textColor: AppColors.textPrimary
    property color secondaryColor: AppColors.textSecondary
    property color tone: AppColors.accent
    property real textScale: 1
    property var surahName: null
    property var openAyah: null
    readonly property var places: group && Array.isArray(group.places) ? group.places : []
    spacing: 4
    width: parent ? parent.width : 0

    Text {
        objectName: "tanzilGroupTitle"
        width: parent.width
        text: view.group && view.group.title ? view.group.title : ""
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignRight
        font.family: AppTheme.current.font.family
        font.pixelSize: 13 * view.textScale
        font.bold: true
        color: view.tone
    }
    Repeater {
        model: view.places
        delegate: Text {
            objectName: "tanzilGroupPlace"
            required property var modelData
            readonly property bool here: modelData.surah === view.currentSurah && modelData.fromAyah <= view.currentAyah
                                         && view.currentAyah <= modelData.toAyah
            width: view.width
            text: (typeof view.surahName === "function" ? view.surahName(modelData.surah) : String(modelData.surah)) + " "
                  + Numerals.format(modelData.fromAyah === modelData.toAyah ? String(modelData.fromAyah)
                                                                             : modelData.fromAyah + "-" + modelData.toAyah)
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignRight
            font.family: AppTheme.current.font.family
            font.pixelSize: 12 * view.textScale
            font.underline: !here
            color: here ? view.textColor : view.tone
            TapHandler {
                enabled: !parent.here && typeof view.openAyah === "function"
                onTapped: view.openAyah(parent.modelData.surah, parent.modelData.fromAyah)
            }
        }
    }
    Text {
        visible: !!(view.group && view.group.b)
        width: parent.width
        text: view.group && view.group.b ? view.group.b : ""
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignRight
        wrapMode: Text.WordWrap
        font.family: AppTheme.current.font.family
        font.pixelSize: 12 * view.textScale
        color: view.secondaryColor
    }
}
