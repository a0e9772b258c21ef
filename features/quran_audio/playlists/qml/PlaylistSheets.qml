pragma Singleton
import QtQuick
import Qirfa.Kit

// The entries of the play queue and the playlists: showQuranQueueSheet(context) (0.66 of the
// height, 0.40..0.94), showAddToPlaylistSheet(context, reciterId, surah) (loads the store,
// then 0.5, 0.30..0.86), promptPlaylistName(context, title, initial) (the typed text, or
// null when cancelled), openPlaylists(context) and openPlaylist(context, id). Every promise
// settles when its sheet or dialog closes. Screens go through the root navigator, else the
// page stack given as fallbackStack (the gallery's).
QtObject {
    id: sheets
    property Item fallbackStack: null

    // Made on first use: a type of this module named in its own singleton would make a cycle.
    property Component launcherMade: null
    property QtObject sharedLauncher: null
    function launcher(context, args) {
        if (!launcherMade)
            launcherMade = Qt.createComponent("PlaylistSheetLauncher.qml")
        return launcherMade.createObject(context, args || {})
    }
    function shared() {
        if (!sharedLauncher)
            sharedLauncher = launcher(null, {})
        return sharedLauncher
    }

    function showQuranQueueSheet(context) {
        return Kit.showAdaptiveSheet(context, 0.66, { scrollableBuilder: shared().queueBody, minSize: 0.40, maxSize: 0.94 })
    }
    function showAddToPlaylistSheet(context, reciterId, surah) {
        const made = launcher(null, { reciterId: reciterId, surah: surah })
        return made.loadStore().then(() => {
            if (!context)
                return undefined
            return Kit.showAdaptiveSheet(context, 0.5, { scrollableBuilder: made.addBody, minSize: 0.30, maxSize: 0.86 })
        }).then((value) => { made.destroy(); return value })
    }
    function promptPlaylistName(context, title, initial) {
        const dialogMade = shared().nameDialog
        return Kit.promptAppText(() => new Promise((resolve) => {
            const dialog = dialogMade.createObject(context, {
                title: title || "",
                initial: initial || "",
                resolveFn: (value) => resolve(value === undefined ? null : value)
            })
            if (!dialog) {
                resolve(null)
                return
            }
            dialog.open()
        }))
    }
    function push(component, properties) {
        return shared().push(component, properties, fallbackStack)
    }
    function openPlaylists(context) {
        return push(shared().playlistsScreen, {})
    }
    function openPlaylist(context, id) {
        return push(shared().playlistScreen, { playlistId: id })
    }
}
