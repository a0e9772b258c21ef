import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Numerals
import Qirfa.Quran.Study

// Stand-in of the surah information view: the facts (the surah's name, its revelation type,
// ayah count, number and revelation order) and each text of the information under its
// heading, as plain text, then the source line. A scrolling column.
Flickable {
    id: view
    // {surah, name, ayahCount (or null), info (or null)}.
    property var facts: ({})
    property color textColor: AppColors.textPrimary
    property color mutedColor: AppColors.textSecondary
    property real textScale: 1
    property var onOpenAyah: null
    property bool fullScreen: false
    readonly property var info: facts && facts.info ? facts.info : null
    readonly property real damped: (textScale - 1) * 0.6 + 1
    readonly property real bodySize: (fullScreen ? 17 : 14.5) * textScale
    // The information's texts in their order, each under its heading; absent ones left out.
    readonly property var sections: {
        const rows = [["introduction", "نبذة عن السورة"], ["names", "أسماؤها"], ["purposes", "مقاصدها"],
                      ["topics", "موضوعاتها"], ["virtues", "فضلها"], ["prophetGuidance", "من هدي النبي ﷺ فيها"]]
        const out = []
        for (const row of rows) {
            const text = info ? info[row[0]] : null
            if (text && String(text).trim() !== "")
                out.push({ title: row[1], text: String(text).trim() })
        }
        return out
    }
    readonly property var factCells: {
        const cells = []
        if (info && info.revelationType)
            cells.push({ value: info.revelationType, label: "نزولها" })
        if (facts && facts.ayahCount)
            cells.push({ value: Numerals.format(String(facts.ayahCount)), label: "آياتها" })
        if (facts && facts.surah)
            cells.push({ value: Numerals.format(String(facts.surah)), label: "في المصحف" })
        if (info && info.revelationOrder)
            cells.push({ value: Numerals.format(String(info.revelationOrder)), label: "في النزول" })
        return cells
    }

    objectName: "surahInfoView"
    contentHeight: column.implicitHeight
    boundsBehavior: Flickable.DragOverBounds
    flickableDirection: Flickable.VerticalFlick
    clip: true

    Column {
        id: column
        width: view.width
        spacing: 14
        topPadding: 12
        bottomPadding: 18
        LayoutMirroring.enabled: true
        LayoutMirroring.childrenInherit: true
        readonly property real side: view.fullScreen ? 18 : 14

        Rectangle {
            x: column.side
            width: column.width - 2 * column.side
            height: hero.implicitHeight + 24
            radius: 16
            color: Qt.rgba(AppColors.accent.r, AppColors.accent.g, AppColors.accent.b, 0.08)
            border.width: 1
            border.color: Qt.rgba(AppColors.accent.r, AppColors.accent.g, AppColors.accent.b, 0.18)
            Column {
                id: hero
                y: 12
                width: parent.width
                spacing: 10
                Text {
                    objectName: "surahInfoName"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    readonly property string name: view.facts && view.facts.name ? String(view.facts.name) : ""
                    text: name.indexOf("سورة") === 0 ? name : "سورة " + name
                    textFormat: Text.PlainText
                    font: AppTextStyles.quranText(view.fullScreen ? 24 : 20).font
                    color: view.textColor
                }
                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 18
                    Repeater {
                        model: view.factCells
                        delegate: Column {
                            required property var modelData
                            objectName: "surahInfoFact"
                            spacing: 2
                            Text {
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: modelData.value
                                textFormat: Text.PlainText
                                font.family: AppTheme.current.font.family
                                font.pixelSize: (view.fullScreen ? 17 : 15) * view.damped
                                font.weight: 800
                                color: AppColors.accent
                            }
                            Text {
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: modelData.label
                                textFormat: Text.PlainText
                                font.family: AppTheme.current.font.family
                                font.pixelSize: 10.5 * view.damped
                                color: view.mutedColor
                            }
                        }
                    }
                }
            }
        }
        Repeater {
            model: view.sections
            delegate: Column {
                required property var modelData
                objectName: "surahInfoSection"
                x: column.side
                width: column.width - 2 * column.side
                spacing: 8
                Text {
                    width: parent.width
                    text: modelData.title
                    textFormat: Text.PlainText
                    font.family: AppTheme.current.font.family
                    font.pixelSize: (view.fullScreen ? 15 : 13.5) * view.damped
                    font.weight: 900
                    color: AppColors.accent
                }
                Text {
                    width: parent.width
                    text: modelData.text
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    font: AppTextStyles.bookText(view.bodySize).font
                    lineHeight: 1.85
                    color: view.textColor
                }
            }
        }
        Text {
            objectName: "surahInfoSource"
            width: column.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: StudyNoteItems.sourceLine("vududuro radedava، معلومات السور")
            textFormat: Text.PlainText
            font.family: AppTheme.current.font.family
            font.pixelSize: Math.round(9.5 * view.damped)
            color: Qt.rgba(view.mutedColor.r, view.mutedColor.g, view.mutedColor.b, 0.6)
        }
    }
}
