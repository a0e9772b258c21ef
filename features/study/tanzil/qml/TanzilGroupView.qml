import QtQuick
import Qirfa.Theme
import Qirfa.Quran.Printed
import Qirfa.Study

// One memorisation group: the title chip in the group's tone, the counting line, the mnemonic
// verse, then one card per place with its words as printed on the page, the group's words in
// the tone; the place holding the ayah being studied is marked. A tap on a card opens its
// first ayah (`onOpenAyah(surah, ayah)`). Until the verses are read the cards show their first
// lines; until the printed words are known, the typed words.
Column {
    id: view
    // `TanzilGroup::toMap`: {id, n, b, places: [{surah, fromAyah, fromWord, toAyah, toWord, words}]}.
    property var group: ({})
    property int hereSurah: 0
    property int hereAyah: 0
    property color textColor: AppColors.textPrimary
    property color mutedColor: AppColors.textSecondary
    property color tone: AppColors.accent
    property real textScale: 1
    property var onOpenAyah: null
    readonly property alias groupState: groupState
    readonly property color ink: Qt.alpha(textColor, 0.88)
    // Whether a frame has shown the view: the printed ayahs, most of what the view costs to
    // make and draw, wait for it so the sheet opens with the typed words at once.
    property bool shown: false

    Connections {
        target: view.Window.window
        enabled: !view.shown
        // After the frame, not within its signal.
        function onFrameSwapped() { showTimer.start() }
    }
    Timer {
        id: showTimer
        interval: 0
        onTriggered: view.shown = true
    }

    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    TanzilGroupState {
        id: groupState
        group: view.group
        hereSurah: view.hereSurah
        hereAyah: view.hereAyah
    }

    Flow {
        width: view.width
        spacing: 8
        Rectangle {
            objectName: "tanzilTitleChip"
            width: titleText.implicitWidth + 16
            height: titleText.implicitHeight + 6
            radius: 8
            color: Qt.alpha(view.tone, 0.12)
            Text {
                id: titleText
                objectName: "tanzilTitle"
                anchors.centerIn: parent
                textFormat: Text.PlainText
                font.family: AppTheme.current.font.family
                font.pixelSize: Math.round(12.5 * view.textScale)
                font.weight: Font.Black
                color: view.tone
                text: groupState.title
            }
        }
        Text {
            objectName: "tanzilCountLine"
            height: titleText.implicitHeight + 6
            verticalAlignment: Text.AlignVCenter
            textFormat: Text.PlainText
            font.family: AppTheme.current.font.family
            font.pixelSize: Math.round(11.5 * view.textScale)
            color: view.mutedColor
            text: groupState.countLine
        }
    }
    Item {
        visible: mnemonic.visible
        width: 1
        height: 8
    }
    Rectangle {
        id: mnemonic
        objectName: "tanzilMnemonic"
        visible: groupState.mnemonicLines.length > 0
        width: view.width
        height: mnemonicColumn.implicitHeight + 16
        radius: 10
        color: AppColors.chrome.inkWash(0.04)
        Column {
            id: mnemonicColumn
            y: 8
            x: 10
            width: parent.width - 20
            Repeater {
                model: groupState.mnemonicLines
                Text {
                    required property string modelData
                    objectName: "tanzilMnemonicLine"
                    width: mnemonicColumn.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                    font.family: AppTheme.current.font.family
                    font.pixelSize: Math.round(13 * view.textScale)
                    lineHeightMode: Text.FixedHeight
                    lineHeight: Math.round(13 * view.textScale * 1.8)
                    color: Qt.alpha(view.textColor, 0.8)
                    text: modelData
                }
            }
        }
    }
    Item { width: 1; height: 6 }
    Column {
        width: view.width
        spacing: 6
        Repeater {
            // One card per place for the whole group: an update reads each card's place again
            // in place, so the printed ayahs are made once, when their words are known.
            model: groupState.placeCount
            Rectangle {
                id: card
                required property int index
                property var modelData: ({})
                objectName: "tanzilPlace-" + index
                readonly property bool here: !!modelData.here
                readonly property var printed: modelData.printed || []
                width: view.width
                height: cardColumn.implicitHeight + 20
                radius: 10
                color: here ? Qt.tint(AppColors.card, Qt.alpha(view.tone, 0.12)) : AppColors.card
                border.width: here ? 1.4 : 1
                border.color: Qt.alpha(view.tone, here ? 0.6 : 0.18)
                Accessible.role: Accessible.Button
                Accessible.name: (modelData.heading || "") + (modelData.plain ? "، " + modelData.plain : "")

                Component.onCompleted: modelData = groupState.place(index)
                Connections {
                    target: groupState
                    function onPlacesChanged() { card.modelData = groupState.place(card.index) }
                }

                Column {
                    id: cardColumn
                    x: 12
                    y: 10
                    width: card.width - 24
                    spacing: 2
                    Text {
                        objectName: "tanzilPlaceHeading"
                        width: parent.width
                        textFormat: Text.PlainText
                        font.family: AppTheme.current.font.family
                        font.pixelSize: Math.round(11 * view.textScale)
                        font.weight: Font.ExtraBold
                        color: view.tone
                        text: card.modelData.heading || ""
                    }
                    Text {
                        objectName: "tanzilPlaceTyped"
                        visible: printedLoader.status !== Loader.Ready && !!card.modelData.plain
                        width: parent.width
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignLeft
                        textFormat: Text.StyledText
                        font: AppTextStyles.quranText(15 * view.textScale).font
                        lineHeightMode: Text.FixedHeight
                        lineHeight: Math.round(15 * view.textScale * 1.8)
                        color: view.ink
                        text: { card.modelData; return groupState.snippetHtml(card.index, view.tone) }
                        Accessible.name: card.modelData.plain || ""
                    }
                    // Made after the view's first frame, a little in every frame, the typed
                    // words shown until then.
                    Loader {
                        id: printedLoader
                        width: parent.width
                        active: view.shown && card.printed.length > 0
                        asynchronous: true
                        visible: status === Loader.Ready
                        sourceComponent: Column {
                            width: printedLoader.width
                            Repeater {
                                model: card.printed
                                PrintedAyah {
                                    id: printedAyah
                                    required property var modelData
                                    objectName: "tanzilPrintedAyah"
                                    width: cardColumn.width
                                    surah: modelData.surah
                                    ayah: modelData.ayah
                                    fromWord: modelData.fromWord
                                    toWord: modelData.toWord
                                    color: view.ink
                                    size: 15 * view.textScale * 1.75
                                    wordColor: word => printedAyah.modelData.highlighted.indexOf(word) >= 0 ? view.tone : undefined
                                    dark: AppColors.isDark
                                    surface: AppColors.card
                                    alignment: 0
                                    roundel: false
                                    fallbackText: card.modelData.plain
                                    semanticsLabel: card.modelData.plain
                                    leading: modelData.before !== "" ? beforeMark : null
                                    trailing: modelData.after !== "" ? afterMark : null
                                    Component {
                                        id: beforeMark
                                        TanzilMark { color: view.ink; text: printedAyah.modelData.before }
                                    }
                                    Component {
                                        id: afterMark
                                        TanzilMark { color: view.ink; text: printedAyah.modelData.after }
                                    }
                                }
                            }
                        }
                    }
                }
                TapHandler {
                    onTapped: if (view.onOpenAyah) view.onOpenAyah(card.modelData.surah, card.modelData.ayah)
                }
            }
        }
    }
}
