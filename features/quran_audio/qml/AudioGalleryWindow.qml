import QtQuick
import Qirfa.Theme
import Qirfa.QuranAudio

// The audio console alone in a window, shown in test mode with SQ_GALLERY=audio.
Window {
    width: 1280
    height: 860
    visible: true
    title: "مصحف الصدفية"
    color: AppColors.background
    AudioConsole { anchors.fill: parent }
}
