import QtQuick
import Qirfa.Theme
import Qirfa.QuranAudio

// A tafsir voice's photo in a circle of `diameter`, its drawn art when there is none, under a
// thin ring of the ink at 12 %.
Item {
    id: photo
    property string voiceId: ""
    property real diameter: 36

    implicitWidth: diameter
    implicitHeight: diameter
    width: diameter
    height: diameter
    Accessible.ignored: true

    ReciterPortraitImage {
        id: picture
        anchors.fill: parent
        voiceId: photo.voiceId
        alignment: Qt.point(0, 0)
        cornerRadius: photo.diameter / 2
        fallback: TafsirVoiceArt {
            voiceId: photo.voiceId
            round: true
        }
    }
    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: "transparent"
        border.width: 0.8
        border.color: AppColors.chrome.inkWash(0.12)
    }
}
