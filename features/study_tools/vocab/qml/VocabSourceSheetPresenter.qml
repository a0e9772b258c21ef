import QtQuick
import Qirfa.Kit

// Shows the source sheet for the round's opener and says when its route has closed, so the
// opener keeps the sheet's state alive until then. A close without a start is a dismissal.
QtObject {
    id: presenter
    property var state: null
    signal closed()

    property Component sheet: Component {
        VocabSourceSheet { state: presenter.state }
    }

    function show(context, initialSize) {
        Kit.showAdaptiveSheet(context, initialSize, { builder: sheet, minSize: 0.3, maxSize: 0.94 }).then(() => {
            if (presenter.state)
                presenter.state.dismiss()
            presenter.closed()
        })
    }
}
