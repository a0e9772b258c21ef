import QtQuick
import Qirfa.QuranAudio

// What PlaylistSheets opens, made here so that its singleton names no type of the module:
// the bodies of the two sheets, the name dialog and the two screens. An add sheet gets a
// launcher of its own that carries its item.
QtObject {
    id: launcher
    property string reciterId: ""
    property int surah: 0

    readonly property Component queueBody: Component { QuranQueueSheetBody {} }
    readonly property Component addBody: Component {
        AddToPlaylistBody {
            reciterId: launcher.reciterId
            surah: launcher.surah
        }
    }
    readonly property Component nameDialog: Component { PlaylistNameDialog {} }
    readonly property Component playlistsScreen: Component { QuranPlaylistsScreen {} }
    readonly property Component playlistScreen: Component { QuranPlaylistScreen {} }

    // Through the root navigator, else onto the fallback stack.
    function push(component, properties, fallbackStack) {
        if (PlaylistNavigation.pushScreen(component, properties))
            return true
        if (!fallbackStack)
            return false
        fallbackStack.push(component, properties)
        return true
    }
    // The shared store loaded; the promise settles once it is.
    function loadStore() {
        return new Promise((resolve) => {
            const loader = storeLoaderMade.createObject(null)
            loader.loaded.connect(() => { resolve(); loader.destroy() })
            loader.start()
        })
    }
    readonly property Component storeLoaderMade: Component { PlaylistStoreLoader {} }
}
