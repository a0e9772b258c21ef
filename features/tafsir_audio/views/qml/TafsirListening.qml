pragma Singleton
import QtQuick
import Qirfa.TafsirAudio

// The tafsir text's tap-to-listen: an action while tafsir audio is shown, else null. The
// action plays the tafsir from the passage's first ayah unless a passage overlapping it is
// what the player holds already (the rule is TafsirAccess's).
QtObject {
    function tapToListen(context, surah, from, to) {
        if (!TafsirAccess.shown)
            return null
        return () => TafsirAccess.tapToListen(context, surah, from, to)
    }
}
