import QtQuick
import Qirfa.Quran.Tray

// The first card's head: the host's word strip when it gave one, else a head with the sliders
// icon and the ayah's text (cut at 90) as a passage title, then the line under it (under the
// strip only its hidden-lines chip).
Column {
    id: head
    required property TrayCardKit kit
    property Component wordStrip: null
    property string hafsLine: kit.overlay ? kit.overlay.hafsLine : ""

    Loader {
        width: parent.width
        active: head.wordStrip !== null
        visible: active
        sourceComponent: head.wordStrip
    }
    TrayCardHeader {
        objectName: "trayTodayHead"
        visible: head.wordStrip === null
        width: parent.width
        kit: head.kit
        icon: 0xf1de
        title: head.kit.overlay.shortAyahText
        titleIsPassage: true
    }
    TraySubtitleRow {
        objectName: "traySubtitleRow"
        width: parent.width
        kit: head.kit
        hafsLine: head.hafsLine
        chipOnly: head.wordStrip !== null
    }
}
