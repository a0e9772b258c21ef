import QtQuick
import QtQuick.Controls
import Qirfa.QuranAudio
import Qirfa.TafsirAudio

// The test screen of a tafsir voice's page (SQ_GALLERY=audio SQ_GALLERY_AUDIO_VIEW=tafsir:<id>):
// the page in a stack of its own, as its route pushes it.
StackView {
    id: stack
    property string voiceId: ListeningGallery.tafsirVoiceId
    Component.onCompleted: {
        PlaylistSheets.fallbackStack = stack
        stack.push(page, { voiceId: stack.voiceId })
    }
    Component {
        id: page
        TafsirVoiceDetailScreen {}
    }
}
