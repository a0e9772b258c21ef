import QtQuick
import Qirfa.QuranAudio

// A voice's picture from the portrait cache (a downloaded file, a shipped asset, a permitted
// network address), decoded in a worker at `decodeWidth` pixels (0: the view's own), the
// previous picture kept while the next decodes. Without one: the tafsir art for a tafsir
// voice, else `fallback`.
Item {
    id: image
    property string voiceId: ""
    property string imageUrl: ""
    property Component fallback: null
    property int decodeWidth: 0
    property point alignment: Qt.point(0, -1)
    property real cornerRadius: 0
    readonly property alias view: portrait
    readonly property bool showsPicture: portrait.hasPicture

    ReciterPortraitView {
        id: portrait
        anchors.fill: parent
        voiceId: image.voiceId
        imageUrl: image.imageUrl
        decodeWidth: image.decodeWidth
        alignment: image.alignment
        cornerRadius: image.cornerRadius
    }
    Loader {
        anchors.fill: parent
        active: !portrait.hasPicture && portrait.kind === "tafsir"
        sourceComponent: TafsirVoiceArt { voiceId: image.voiceId }
    }
    Loader {
        anchors.fill: parent
        active: !portrait.hasPicture && portrait.kind !== "tafsir" && image.fallback !== null
        sourceComponent: image.fallback
    }
}
