import QtQuick
import Qirfa.QuranAudio

// The caption mark of a tafsir recording in the players: its voice's photo, 18 across (the
// emblem mark, the one kind drawn).
Item {
    id: icon
    property string voiceId: ""
    property color color: "transparent"
    implicitWidth: 18
    implicitHeight: 18
    Accessible.ignored: true
    TafsirVoicePhoto {
        anchors.centerIn: parent
        voiceId: icon.voiceId
        diameter: 18
    }
}
