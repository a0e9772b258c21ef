import QtQuick
import Qirfa.Theme
import Qirfa.Quran.Chrome
import Qirfa.Quran.Menu

// The top bar's menu button: opens the menu under itself (near the window's top-right corner
// while it has no box) and signals the chosen id (`onAction: id => ...`), unless the button is
// gone by then. The table is the one built with the button's last `overviewAvailable`.
ReaderTopIconButton {
    id: button
    signal action(string id)
    property bool overviewAvailable: false
    // The route's promise while the menu is open, and whether its button is still there.
    property var pending: null
    property var pendingState: null
    Component.onDestruction: if (pendingState) pendingState.alive = false
    // Built again when the chrome changes, so the tints follow it.
    readonly property var sections: { AppColors.card; return ReaderMenu.sections(overviewAvailable) }

    objectName: "reader-menu-button"
    icon: 0xF141
    label: "القائمة"
    tapAction: openPanel

    function anchorRect() {
        const window = button.Window.window
        if (button.width > 0 && button.height > 0 && window) {
            const corner = button.mapToItem(null, 0, 0)
            return Qt.rect(corner.x, corner.y, button.width, button.height)
        }
        return ReaderMenu.fallbackAnchor(window ? window.width : 0)
    }

    function openPanel() {
        const shownSections = sections
        const state = { alive: true }
        pendingState = state
        pending = ReaderMenuPanel.show(button, anchorRect(), shownSections)
        pending.then(id => {
            if (!state.alive)
                return
            button.pending = null
            button.pendingState = null
            if (id !== null && id !== undefined)
                button.action(id)
        })
        return pending
    }
}
