import QtQuick
import Qirfa.Theme
import Qirfa.QuranAudio

// The small reciter picture before a player's title: the voice's artwork 22 across (its
// portrait, else the name's first letter on an accent tint), in a 16-high box that lets it
// overflow so the title row keeps its height.
Item {
    id: art
    property string reciterId: ""
    property string reciterName: ""
    implicitWidth: 22
    implicitHeight: 16
    Accessible.ignored: true

    ReciterArtwork {
        anchors.centerIn: parent
        width: 22
        height: 22
        size: 22
        voiceId: art.reciterId
        name: art.reciterName
    }
}
