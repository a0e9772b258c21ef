pragma Singleton
import QtQuick
import Qirfa.Kit

// Opens the saved-pages sheet: PageBookmarks.show(context, pages, controller, onJump, onChanged,
// heightFactor). The sheet takes its own copy of the pages; a tapped row closes the sheet and
// then jumps; every removal written while it is shown calls onChanged. The promise settles
// when the sheet has closed.
QtObject {
    id: bookmarks
    // The request the next sheet body takes when it is made.
    property var pendingRequest: null
    // Made on first use: a type of this module named in its own singleton would make a cycle.
    property Component bodyMade: null

    function takeRequest() {
        const request = pendingRequest
        pendingRequest = null
        return request
    }

    function show(context, pages, controller, onJump, onChanged, heightFactor) {
        if (!bodyMade)
            bodyMade = Qt.createComponent("PageBookmarksSheet.qml")
        pendingRequest = { pages: pages || [], controller: controller || null,
                           onChanged: onChanged || null }
        return Kit.showAdaptiveSheet(context, heightFactor || 0.72, { builder: bodyMade }).then((page) => {
            if (typeof page === "number" && typeof onJump === "function")
                onJump(page)
            return page
        })
    }
}
