import QtQuick
import Qirfa.TafsirAudio

// A tafsir passage's listen strip: one pill (TafsirPassagePill) with the phase or the offer to
// listen over the voice's line. Nothing at all without a loaded catalogue; with
// `onlyWhileHeard` only while heard, 8 above the next. The rules are TafsirPassageListenState's.
Item {
    id: strip
    property int surah: 0
    property int fromAyah: 0
    property int toAyah: 0
    property bool onlyWhileHeard: false
    readonly property alias state: listen

    implicitWidth: 360
    implicitHeight: listen.shown ? pill.height + (onlyWhileHeard ? 8 : 0) : 0
    visible: listen.shown
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    TafsirPassageListenState {
        id: listen
        surah: strip.surah
        fromAyah: strip.fromAyah
        toAyah: strip.toAyah
        onlyWhileHeard: strip.onlyWhileHeard
    }

    TafsirPassagePill {
        id: pill
        width: parent.width
        heard: listen.heard
        spinner: listen.spinner
        title: listen.title
        line: listen.line
        voiceId: listen.voiceId
        spoken: listen.spoken
        glyph: listen.glyph
        onTapped: listen.tap(strip)
    }
}
