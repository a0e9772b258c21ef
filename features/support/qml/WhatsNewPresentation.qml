import QtQuick
import Qirfa.Kit
import Qirfa.WhatsNew

// One release-notes sheet over `context`, made by AppWhatsNew.present: a dismissible one in
// the adaptive sheet (`size` high, dragged down to the lesser of `size` and 0.5 it closes, no
// snaps), a mandatory one in the fixed modal sheet. The session is released once the sheet
// has closed, or at once when it could not open.
QtObject {
    id: presentation
    property Item context: null
    property QtObject session: null
    property WhatsNewTheme theme: null
    property var release: null
    property var previous: []
    property real size: 0.9
    property bool dismissible: true

    property Component body: Component {
        WhatsNewSheet {
            id: sheet
            theme: presentation.theme
            release: presentation.release
            previous: presentation.previous
            closeAction: () => Kit.close(sheet)
        }
    }

    function finish() {
        if (session)
            session.release()
        session = null
    }

    function open() {
        let shown
        try {
            shown = dismissible
                ? Kit.showAdaptiveSheet(context, size, {
                    scrollableBuilder: body, minSize: Math.min(size, 0.5), maxSize: size, snapSizes: [] })
                : AppModalBottomSheet.show(context, body, () => size)
        } catch (error) {
            console.warn("what's new: the sheet did not open:", error)
            finish()
            return
        }
        shown.then(() => finish(), () => finish())
    }
}
