pragma Singleton
import QtQuick
import Qirfa.Kit
import Qirfa.QuranAudio

// The reader's listening offers that need a dialog: the leftover recordings of a voice a
// timed one replaced (the rules and the open flag are LeftoverRecordingsCleanup's).
QtObject {
    function maybeOfferLeftoverRecordingsCleanup(context) {
        const asked = LeftoverRecordingsCleanup.begin(context)
        if (!asked.label)
            return
        Kit.showConfirmDeleteLeftoverRecordings(context, asked.megabytes, asked.label)
            .then(ok => LeftoverRecordingsCleanup.answer(ok === true),
                  () => LeftoverRecordingsCleanup.answer(false))
    }
}
