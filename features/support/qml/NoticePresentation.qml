import QtQuick
import Qirfa.Kit
import Qirfa.WhatsNew

// One update, broadcast or feedback sheet over `context`, made by AppNoticeSheets: a dismissible
// one in the adaptive sheet (`size` high, dragged down to the lesser of `size` and 0.5 it
// closes), a required update in a fixed modal sheet that only its actions close. The
// session is released once the sheet has closed, or at once when it could not open.
QtObject {
    id: presentation
    property Item context: null
    property QtObject session: null
    property WhatsNewTheme theme: null
    property var notice: ({})
    property QtObject actions: null
    // The feedback sheet's state ("kind" "feedback"): it keeps the answer and asks to close.
    property FeedbackSheetState feedback: null
    property real size: 0.6
    property bool dismissible: true

    property Component body: Component {
        NoticeSheet {
            id: sheet
            theme: presentation.theme
            notice: presentation.notice
            actions: presentation.actions
            Connections {
                target: presentation.actions
                function onCloseRequested() { Kit.close(sheet) }
            }
        }
    }

    property Component feedbackBody: Component {
        FeedbackSheet {
            id: sheet
            theme: presentation.theme
            sheetState: presentation.feedback
            Connections {
                target: presentation.feedback
                function onCloseRequested() { Kit.close(sheet) }
            }
        }
    }
    readonly property Component shownBody: notice.kind === "feedback" ? feedbackBody : body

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
                    scrollableBuilder: shownBody, minSize: Math.min(size, 0.5), maxSize: size, snapSizes: [] })
                : AppModalBottomSheet.show(context, shownBody, () => size, { dismissible: false })
        } catch (error) {
            console.warn("notices: the sheet did not open:", error)
            finish()
            return
        }
        shown.then(() => finish(), () => finish())
    }
}
