import QtQuick
import Qirfa.Theme
import Qirfa.Quran.Printed

// Only the printed words of a phrase quoted from an ayah (its first occurrence in the ayah's
// typed text), or the fallback when the phrase is not found there.
Item {
    id: phraseView
    required property int surah
    required property int ayah
    property string ayahText: ""
    property string phrase: ""
    property string fallbackText: phrase
    property Component fallback: null
    property color color: AppColors.textPrimary
    property real size: 30

    readonly property var positions: PrintedViews.phrasePositions(ayahText, phrase)
    readonly property bool found: positions.length > 0
    // The phrase is drawn with the page's own words (not its fallback).
    readonly property bool printed: found && printedView.printed
    // How wide the printed words are (0 while they are not drawn), for a frame that hugs them.
    readonly property real printedWidth: {
        if (!printed)
            return 0
        let lo = Infinity
        let hi = -Infinity
        for (const item of printedView.layout.items) {
            lo = Math.min(lo, item.x)
            hi = Math.max(hi, item.x + item.width)
        }
        return hi > lo ? hi - lo : 0
    }

    implicitWidth: 300
    implicitHeight: found ? printedView.implicitHeight : fallbackLoader.implicitHeight

    Component {
        id: defaultFallback
        Text {
            text: phraseView.fallbackText
            color: phraseView.color
            font: AppTextStyles.quranText(phraseView.size * 0.6).font
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignRight
            textFormat: Text.PlainText
        }
    }

    Loader {
        id: fallbackLoader
        width: phraseView.width
        active: !phraseView.found
        sourceComponent: phraseView.fallback !== null ? phraseView.fallback : defaultFallback
    }

    PrintedAyah {
        id: printedView
        visible: phraseView.found
        width: phraseView.width
        surah: phraseView.surah
        ayah: phraseView.found ? phraseView.ayah : 0
        fallbackText: phraseView.fallbackText
        fallback: phraseView.fallback !== null ? phraseView.fallback : defaultFallback
        color: phraseView.color
        size: phraseView.size
        dark: false
        alignment: 0
        roundel: false
        fromWord: phraseView.found ? Math.min.apply(null, phraseView.positions) : -1
        toWord: phraseView.found ? Math.max.apply(null, phraseView.positions) : -1
    }
}
