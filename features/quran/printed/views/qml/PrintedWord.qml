import QtQuick
import Qirfa.Theme
import Qirfa.Quran.Printed

// One word of an ayah as its image cut from the printed page, one row high, optionally without
// its detached leading waw; the typed fallback while it cannot be shown.
Item {
    id: root
    required property int surah
    required property int ayah
    required property int word
    property color color: AppColors.textPrimary
    property string fallbackText: ""
    property real size: 30
    property string semanticsLabel: ""
    property bool dropWaw: false
    // The typed fallback's style (the Quran text at 0.6 of the size unless a caller asks another).
    property font fallbackFont: AppTextStyles.quranText(root.size * 0.6).font
    property real fallbackLineHeight: 1

    readonly property alias wordState: state
    readonly property bool fallbackShown: state.mode === PrintedWordState.Fallback

    implicitWidth: fallbackShown ? (fallback.item ? fallback.item.implicitWidth : 0) : state.width
    implicitHeight: fallbackShown ? (fallback.item ? fallback.item.implicitHeight : 0) : size

    Accessible.role: Accessible.StaticText
    Accessible.name: semanticsLabel !== "" ? semanticsLabel : fallbackText
    Accessible.ignored: fallbackShown

    // The typed fallback exists only while it shows: a hidden text is laid out all the same.
    // Declared before the state, whose completion comes first, so a word whose ink is known
    // at once never makes it.
    Loader {
        id: fallback
        active: root.fallbackShown
        sourceComponent: Text {
            text: root.fallbackText
            color: root.color
            font: root.fallbackFont
            lineHeight: root.fallbackLineHeight
            textFormat: Text.PlainText
        }
    }

    PrintedWordState {
        id: state
        surah: root.surah
        ayah: root.ayah
        word: root.word
        size: root.size
        dropWaw: root.dropWaw
        onFadeChanged: if (fade) fadeIn.restart()
    }

    PrintedWordItem {
        id: ink
        visible: state.mode === PrintedWordState.Printed
        bleed: root.size
        x: -bleed
        y: -bleed
        width: state.width + 2 * bleed
        height: root.size + 2 * bleed
        wordIndex: state.wordIndex
        word: state.position
        skip: state.skip
        anchor: state.anchor
        base: state.base
        baselineAt: state.baselineAt
        inkScale: state.inkScale
        color: root.color
        Accessible.ignored: true

        NumberAnimation {
            id: fadeIn
            target: ink
            property: "opacity"
            from: 0
            to: 1
            duration: 140
            easing.type: Easing.OutCubic
        }
    }
}
