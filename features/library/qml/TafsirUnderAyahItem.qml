import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Quran.Printed
import Qirfa.Library
import Qirfa.TafsirAudio

// One ayah of the tafsir under the ayahs: the surah's band at its first ayah, the ayah as
// printed (its typed text, with the number in the accent, until the print is known; a blank
// while its surah is read), then every passage that ends on it, each under its heading (and,
// for the short tafsir with recordings, its listening card and heard frame), or a line saying
// where its tafsir is; a hairline below. Its values come from the screen state.
Item {
    id: ayahItem
    required property int index
    property TafsirUnderAyahsScreenState screenState: null
    property real sideMargin: 24
    // The item tafsir audio's tap starts from.
    property Item printContext: null
    property var entry: ({})
    readonly property var settings: screenState ? screenState.settings : null
    readonly property real fontScale: settings ? settings.fontScale : 1
    readonly property real lineHeightScale: settings ? settings.lineHeightScale : 1
    readonly property bool listening: screenState !== null && screenState.listening
    readonly property color ink: AppColors.textPrimary

    objectName: "tafsirUnderItem"
    implicitHeight: column.implicitHeight
    height: implicitHeight

    function refresh() {
        if (screenState)
            entry = screenState.item(index)
    }
    Component.onCompleted: {
        if (screenState)
            screenState.track(index)
        refresh()
    }
    Component.onDestruction: if (screenState) screenState.untrack(index)

    Connections {
        target: ayahItem.screenState
        function onSurahLoaded(surah) { if (surah === ayahItem.entry.surah) ayahItem.refresh() }
        function onSurahsEvicted(surahs) { if (surahs.indexOf(ayahItem.entry.surah) >= 0) ayahItem.refresh() }
    }

    Column {
        id: column
        x: ayahItem.sideMargin
        width: Math.max(0, ayahItem.width - 2 * ayahItem.sideMargin)

        // The surah's band: its name between two rules.
        Item {
            objectName: "tafsirUnderBand"
            visible: ayahItem.entry.band === true
            width: parent.width
            height: 24 + bandName.implicitHeight + 4
            // Symmetric: the same either way round.
            LayoutMirroring.enabled: false
            Rectangle {
                x: 0
                y: bandName.y + bandName.height / 2
                width: Math.max(0, bandName.x - 16)
                height: 1
                color: KitRules.opacity(AppColors.accent, 0.35)
            }
            Text {
                id: bandName
                y: 24
                x: (parent.width - width) / 2
                text: ayahItem.entry.surahName || ""
                textFormat: Text.PlainText
                font.family: AppTheme.current.font.family
                font.pixelSize: 20
                font.weight: Font.ExtraBold
                lineHeight: 1.3
                color: AppColors.accent
            }
            Rectangle {
                x: bandName.x + bandName.width + 16
                y: bandName.y + bandName.height / 2
                width: Math.max(0, parent.width - x)
                height: 1
                color: KitRules.opacity(AppColors.accent, 0.35)
            }
        }

        Item { width: 1; height: 16 }
        Item {
            objectName: "tafsirUnderBlank"
            visible: !ayahItem.entry.text
            width: parent.width
            height: 96
        }
        Loader {
            id: ayahLoader
            width: parent.width
            active: !!ayahItem.entry.text
            layer.enabled: true
            sourceComponent: PrintedAyah {
                objectName: "tafsirUnderAyah"
                width: ayahLoader.width
                surah: ayahItem.entry.surah
                ayah: ayahItem.entry.ayah
                alignment: 1
                roundel: true
                color: KitRules.opacity(ayahItem.ink, 0.92)
                size: 1.75 * 23 * ayahItem.fontScale
                fallbackText: ayahItem.entry.text
                semanticsLabel: ayahItem.entry.text
                fallback: Component {
                    Text {
                        objectName: "tafsirUnderTyped"
                        width: ayahLoader.width
                        // The words, then the ayah's number in the accent.
                        text: ayahItem.screenState ? ayahItem.screenState.typedAyah(ayahItem.entry.body || "", ayahItem.entry.number || "", AppColors.accent) : ""
                        textFormat: Text.StyledText
                        wrapMode: Text.WordWrap
                        horizontalAlignment: Text.AlignHCenter
                        lineHeightMode: Text.FixedHeight
                        lineHeight: Math.round(23 * ayahItem.fontScale * 1.95 * ayahItem.lineHeightScale)
                        font.family: AppTextStyles.quranText(23).font.family
                        font.pixelSize: 23 * ayahItem.fontScale
                        font.letterSpacing: 0
                        color: KitRules.opacity(ayahItem.ink, 0.92)
                    }
                }
            }
        }
        Item { width: 1; height: 8 }

        Repeater {
            model: ayahItem.entry.loaded ? ayahItem.entry.passages : []
            delegate: Column {
                id: passageColumn
                required property var modelData
                width: column.width
                TafsirPassageListen {
                    width: passageColumn.width
                    visible: ayahItem.listening
                    surah: ayahItem.entry.surah
                    fromAyah: passageColumn.modelData.firstAyah
                    toAyah: passageColumn.modelData.lastAyah
                    onlyWhileHeard: true
                }
                Loader {
                    width: passageColumn.width
                    sourceComponent: ayahItem.listening ? framed : plain
                }
                Item { width: 1; height: 8 }

                Component {
                    id: plain
                    TafsirUnderPassageText { passage: passageColumn.modelData; owner: ayahItem }
                }
                Component {
                    id: framed
                    TafsirHeardFrame {
                        surah: ayahItem.entry.surah
                        firstAyah: passageColumn.modelData.firstAyah
                        lastAyah: passageColumn.modelData.lastAyah
                        TafsirUnderPassageText {
                            width: parent.width
                            passage: passageColumn.modelData
                            owner: ayahItem
                            tapAction: TafsirListening.tapToListen(ayahItem.printContext, ayahItem.entry.surah,
                                                                   passageColumn.modelData.firstAyah, passageColumn.modelData.lastAyah)
                        }
                    }
                }
            }
        }

        Text {
            objectName: "tafsirUnderCaption"
            visible: !!ayahItem.entry.caption
            width: parent.width
            text: ayahItem.entry.caption || ""
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            font.family: AppTheme.current.font.family
            font.pixelSize: 12
            font.weight: Font.DemiBold
            color: KitRules.opacity(ayahItem.ink, 0.5)
        }
        Item { width: 1; height: 16 }
        Rectangle {
            width: parent.width
            height: 1
            color: KitRules.opacity(ayahItem.ink, 0.07)
        }
    }
}
