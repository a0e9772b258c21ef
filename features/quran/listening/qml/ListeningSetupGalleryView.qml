import QtQuick
import Qirfa.Theme
import Qirfa.Quran.Listening

// The set-up sheet over its scripted neighbours (the reader on page 50 in surah 2, a timed
// and an untimed voice), for the audio console's "setup" view; the sheet's pickers open over it.
Rectangle {
    color: AppColors.background
    ListeningSetupGallery { id: gallery }
    QuranAudioDownloadsSheet {
        anchors.fill: parent
        setup: gallery.state
        panel: gallery.panel
        tafsir: gallery.tafsir
    }
}
