import QtQuick
import Qirfa.Theme
import Qirfa.Numerals
import Qirfa.Quran.Printed
import Qirfa.Study

// A browse card's content by its kind (BrowseAyahContent): a text in its direction; word
// rows, each word cut from the printed page; notes with their sources (the pause notes' Quran
// quotations in the Quran font); topic chips; the readings by word and readers; the similar
// ayahs by the phrase they share, each printed with the phrase's words in the accent, with
// the list's credit.
Column {
    id: view
    property var content: null
    // The card's content object, whose rules mark a similar ayah's phrase.
    property BrowseAyahContent helper: null
    property color tone: AppColors.accent
    property real textScale: 1
    // The card's ayah: the word chips cut their words from it.
    property int surah: 0
    property int ayah: 0
    property string verseText
    // The Quran quotations of a pause note.
    readonly property color quotationColour: { AppColors.chrome; return AppColors.chrome.tint("#8B4513") }
    readonly property string kind: content ? content.kind : ""
    function px(size) { return Math.round(size * view.textScale) }

    spacing: 8

    // A text.
    StudySelectableText {
        objectName: "browseContentText"
        visible: view.kind === "text"
        width: parent.width
        plain: visible ? view.content.text : ""
        leftToRight: visible && !!view.content.ltr
        // A left-to-right text keeps its start at the left inside the right-to-left card.
        LayoutMirroring.enabled: !leftToRight
        size: 13 * view.textScale
        lineHeightFactor: 1.65
    }
    // Word meanings.
    Repeater {
        model: view.kind === "words" ? view.content.words : []
        Row {
            required property var modelData
            width: view.width
            spacing: 8
            Rectangle {
                id: chip
                readonly property real room: view.width * 0.45
                width: Math.min(room, word.printed ? word.printedWidth : typed.implicitWidth) + 16
                height: (word.printed ? word.implicitHeight : typed.implicitHeight) + 6
                radius: 6
                color: Qt.alpha(view.tone, 0.10)
                PrintedPhraseOr {
                    id: word
                    objectName: "browseMeaningWord"
                    // The words lie at the item's right edge, which meets the chip's inner
                    // right edge; the rest of the item is empty.
                    x: chip.width - 8 - width
                    y: 3
                    width: chip.room
                    visible: printed
                    surah: view.surah
                    ayah: view.ayah
                    ayahText: view.verseText
                    phrase: modelData.word
                    size: view.px(24)
                    color: view.tone
                    LayoutMirroring.enabled: false
                    LayoutMirroring.childrenInherit: true
                }
                Text {
                    id: typed
                    objectName: "browseMeaningTypedWord"
                    anchors.centerIn: parent
                    width: Math.min(implicitWidth, chip.room)
                    visible: !word.printed
                    text: modelData.word
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: view.tone
                    font: AppTextStyles.quranText(view.px(14), 700).font
                }
            }
            Text {
                width: view.width - chip.width - 8
                text: modelData.meaning
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                lineHeight: 1.3
                color: AppColors.textPrimary
                font.family: AppTheme.current.font.family
                font.pixelSize: view.px(13)
            }
        }
    }
    // Notes.
    Repeater {
        model: view.kind === "notes" ? view.content.notes : []
        Column {
            required property var modelData
            required property int index
            width: view.width
            spacing: 4
            Rectangle {
                visible: index > 0
                width: parent.width
                height: 1
                color: AppColors.isDark ? Qt.rgba(1, 1, 1, 0.08) : Qt.rgba(0, 0, 0, 0.06)
            }
            StudySelectableText {
                objectName: "browseNoteText"
                visible: !view.content.styled
                width: parent.width
                plain: visible ? modelData.text : ""
                size: 13 * view.textScale
                lineHeightFactor: 1.65
            }
            Text {
                objectName: "browseStyledNote"
                visible: !!view.content.styled
                width: parent.width
                text: visible ? StudyNoteViews.noteText(modelData.text, Qt.alpha(AppColors.textPrimary, 0.88),
                                                        view.quotationColour, view.textScale) : ""
                textFormat: Text.RichText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignRight
                // Right-aligned as Arabic reads, also inside the mirrored card.
                LayoutMirroring.enabled: false
                lineHeight: 1.8
                lineHeightMode: Text.ProportionalHeight
            }
            Text {
                visible: modelData.source !== ""
                width: parent.width
                text: "المصدر: " + modelData.source
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                color: AppColors.textSecondary
                font.family: AppTheme.current.font.family
                font.pixelSize: view.px(11)
                font.weight: Font.DemiBold
            }
        }
    }
    // Topics.
    Flow {
        visible: view.kind === "topics"
        width: parent.width
        spacing: 6
        Repeater {
            model: view.kind === "topics" ? view.content.topics : []
            Rectangle {
                required property var modelData
                readonly property color topicColor: "#1e8a7a"
                width: topic.implicitWidth + 20
                height: topic.implicitHeight + 10
                radius: 20
                color: Qt.alpha(topicColor, AppColors.isDark ? 0.14 : 0.08)
                border.width: 1
                border.color: Qt.alpha(topicColor, 0.22)
                Text {
                    id: topic
                    anchors.centerIn: parent
                    text: modelData
                    color: parent.topicColor
                    font.family: AppTheme.current.font.family
                    font.pixelSize: view.px(11.5)
                    font.weight: Font.Bold
                }
            }
        }
    }
    // Readings.
    Rectangle {
        visible: view.kind === "readings"
        width: words.implicitWidth + 18
        height: words.implicitHeight + 6
        radius: 20
        color: Qt.alpha(view.tone, AppColors.isDark ? 0.14 : 0.09)
        border.width: 1
        border.color: Qt.alpha(view.tone, 0.22)
        Text {
            id: words
            anchors.centerIn: parent
            text: visible ? Numerals.format(String(view.content.count)) + " كلمة" : ""
            color: view.tone
            font.family: AppTheme.current.font.family
            font.pixelSize: view.px(10.5)
            font.weight: Font.Bold
        }
    }
    Repeater {
        model: view.kind === "readings" ? view.content.words : []
        Column {
            required property var modelData
            width: view.width
            spacing: 6
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: "﴿ " + modelData.word + " ﴾"
                color: view.tone
                font: AppTextStyles.quranText(view.px(16)).font
            }
            Repeater {
                model: modelData.groups
                Rectangle {
                    required property var modelData
                    width: view.width
                    height: group.implicitHeight + 18
                    radius: 10
                    color: Qt.alpha(view.tone, AppColors.isDark ? 0.10 : 0.06)
                    Column {
                        id: group
                        x: 12
                        y: 8
                        width: parent.width - 24
                        spacing: 6
                        Row {
                            spacing: 8
                            Text {
                                text: modelData.readers
                                color: AppColors.textPrimary
                                font.family: AppTheme.current.font.family
                                font.pixelSize: view.px(13)
                                font.weight: Font.Bold
                            }
                            Rectangle {
                                anchors.verticalCenter: parent.verticalCenter
                                width: badge.implicitWidth + 14
                                height: badge.implicitHeight + 4
                                radius: 20
                                color: Qt.alpha(view.tone, AppColors.isDark ? 0.20 : 0.13)
                                Text {
                                    id: badge
                                    anchors.centerIn: parent
                                    text: Numerals.format(String(modelData.count))
                                    color: view.tone
                                    font.pixelSize: view.px(10)
                                    font.weight: Font.ExtraBold
                                }
                            }
                        }
                        Flow {
                            width: parent.width
                            spacing: 8
                            Repeater {
                                model: modelData.readings
                                Text {
                                    required property var modelData
                                    text: "◂ " + modelData
                                    color: AppColors.textSecondary
                                    font.family: AppTheme.current.font.family
                                    font.pixelSize: view.px(11)
                                    font.weight: Font.DemiBold
                                }
                            }
                        }
                    }
                }
            }
        }
    }
    // Similar ayahs.
    Text {
        visible: view.kind === "similar"
        text: visible ? "جُمَل قد تتشابه على الحافظ · " + Numerals.format(String(view.content.count)) : ""
        color: AppColors.textSecondary
        font.family: AppTheme.current.font.family
        font.pixelSize: view.px(10)
        font.weight: Font.Bold
        font.letterSpacing: 0.3
    }
    Repeater {
        model: view.kind === "similar" ? view.content.groups : []
        Rectangle {
            id: group
            required property var modelData
            objectName: "browseSimilarGroup"
            width: view.width
            height: groupColumn.implicitHeight + 24
            radius: 12
            color: Qt.alpha(view.tone, AppColors.isDark ? 0.10 : 0.07)
            border.width: 1
            border.color: Qt.alpha(view.tone, 0.22)
            Column {
                id: groupColumn
                x: 12
                y: 12
                width: parent.width - 24
                spacing: 6
                Text {
                    width: parent.width
                    text: group.modelData.phrase
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    color: view.tone
                    font: AppTextStyles.quranText(view.px(15)).font
                }
                Repeater {
                    model: group.modelData.entries
                    Rectangle {
                        id: similarEntry
                        required property var modelData
                        width: groupColumn.width
                        height: entry.implicitHeight + 16
                        radius: 10
                        color: AppColors.card
                        border.width: 1
                        border.color: Qt.alpha(view.tone, 0.25)
                        Column {
                            id: entry
                            x: 12
                            y: 8
                            width: parent.width - 24
                            spacing: 4
                            Text {
                                text: modelData.surahName + " · " + Numerals.format(String(modelData.ayah))
                                color: view.tone
                                font.family: AppTheme.current.font.family
                                font.pixelSize: view.px(11.5)
                                font.weight: Font.ExtraBold
                            }
                            PrintedAyah {
                                id: similarAyah
                                objectName: "browseSimilarAyah"
                                readonly property var positions: modelData.positions || []
                                width: parent.width
                                surah: modelData.surah
                                ayah: modelData.ayah
                                fallbackText: modelData.text
                                size: view.px(23)
                                color: Qt.alpha(AppColors.textPrimary, 0.88)
                                wordColor: n => similarAyah.positions.indexOf(n) >= 0 ? AppColors.accent : undefined
                                dark: AppColors.isDark
                                surface: AppColors.card
                                alignment: 0
                                roundel: false
                                LayoutMirroring.enabled: false
                                LayoutMirroring.childrenInherit: true
                                fallback: Component {
                                    Text {
                                        objectName: "browseSimilarTyped"
                                        text: view.helper ? view.helper.highlightedHtml(similarEntry.modelData.text, group.modelData.phrase,
                                                                                AppColors.chrome.tint("#cc2222"))
                                                          : similarEntry.modelData.text
                                        textFormat: Text.StyledText
                                        wrapMode: Text.Wrap
                                        horizontalAlignment: Text.AlignRight
                                        color: Qt.alpha(AppColors.textPrimary, 0.88)
                                        font: AppTextStyles.quranText(view.px(13)).font
                                        lineHeight: 1.75
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
    Text {
        visible: view.kind === "similar"
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: visible ? view.content.source : ""
        opacity: 0.55
        color: AppColors.textSecondary
        font.family: AppTheme.current.font.family
        font.pixelSize: view.px(9)
    }
}
