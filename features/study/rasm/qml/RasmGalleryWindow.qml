import QtQuick
import Qirfa.Theme
import Qirfa.Study

// The rasm views alone in a window (SQ_GALLERY=rasm): the ayah's rasm list, its first tile
// open, the cited words placed, cut or typed as SQ_GALLERY_RASM says.
Window {
    id: window
    width: 720
    height: 1100
    visible: true
    title: "الرسم"
    color: AppColors.background

    RasmGallery { id: gallery }

    function firstTile(item) {
        if (!item)
            return null
        if (item.objectName === "rasmRuleTile")
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = firstTile(item.children[i])
            if (found)
                return found
        }
        return null
    }

    Flickable {
        anchors.fill: parent
        contentHeight: list.height
        RasmList {
            id: list
            objectName: "rasmGalleryList"
            width: parent.width
            visible: gallery.ready
            surah: gallery.surah
            ayah: gallery.ayah
            entries: gallery.ready ? gallery.entries : []
            onEntriesChanged: Qt.callLater(() => { const tile = window.firstTile(list); if (tile) tile.open = true })
        }
    }
}
