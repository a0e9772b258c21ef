import QtQuick
import Qirfa.Theme
import Qirfa.Quran.Reader
import Qirfa.Quran.Tray

// A tray a leaf published to the screen, drawn over the area this item covers: the whole
// spread (`spread`) or the whole window (the continuous scroll). A scrim lies under it; a
// tray for another ayah is a new tray (its key, "spread-tray-<surah>-<ayah>", over the window
// "continuous-tray-<surah>-<ayah>"), while a new
// publication for the same ayah moves the one on screen. The actions go back to the
// publishing leaf through the screen's hosts.
Item {
    id: root
    required property ReaderTrayHosts hosts
    property bool spread: true
    // The pages whose trays this item shows (a spread's two); empty: any page's.
    property var pages: []
    readonly property var host: spread ? hosts.spread : hosts.screen
    readonly property bool shown: (spread ? hosts.spreadShown : hosts.screenShown)
                                  && (pages.length === 0 || pages.indexOf(host.page) >= 0)
    readonly property string key: shown && host.key !== undefined ? host.key : ""
    // The last host shown: a tray on its way out keeps its values.
    property var shownHost: ({})
    onHostChanged: if (host.key !== undefined) shownHost = host
    readonly property Item tray: trayLoader.item
    visible: shown

    onKeyChanged: {
        trayLoader.active = false
        trayLoader.active = key !== ""
    }

    Rectangle {
        objectName: root.spread ? "spreadTrayScrim" : "screenTrayScrim"
        anchors.fill: parent
        color: "black"
        opacity: root.spread ? root.hosts.spreadScrim : root.hosts.screenScrim
    }

    Loader {
        id: trayLoader
        anchors.fill: parent
        active: false
        sourceComponent: AyahActionCarouselOverlay {
            id: overlay
            objectName: root.spread ? "spreadAyahTray" : "screenAyahTray"
            readonly property string trayKey: root.key
            readonly property var selection: root.shownHost.selection
            anchorRect: root.shownHost.anchor
            // The window's tray is placed by its anchor and ayah box alone.
            ayahLineRects: root.spread ? root.shownHost.lines : []
            surah: root.shownHost.surah
            ayah: root.shownHost.ayah
            ayahText: root.shownHost.text
            surahName: root.shownHost.surahName
            inSpread: root.spread
            topInset: root.shownHost.topReserve
            bottomInset: root.shownHost.bottomReserve
            hostActions: root.shownHost.actions
            // The window's tray docks in the room the screen plans for its detent and held height.
            hostRoom: root.spread ? ({}) : root.hosts.screenRoom
            roomAsked: (detent, heldHeight) => { if (!root.spread) root.hosts.noteScreenTrayAsk(detent, heldHeight) }
            dismiss: () => root.spread ? root.hosts.dropSpread() : root.hosts.dropScreen()
            copyText: (text, toast) => { if (root.shownHost.actions) root.shownHost.actions.copyCardText(text, toast) }
            // The publishing leaf's words: the strip, the word study card, the word's play and
            // a tap on another word of the page moving the selection there.
            readonly property var leafWords: root.shownHost.words ? root.shownHost.words : null
            // The page palette in scope here: read by the overlay, an item under the screen's
            // scope (the word views are no item and would see the default light one).
            readonly property var mushafPalette: MushafPaletteScope.palette
            property LeafWordViews wordViews: LeafWordViews {
                words: overlay.leafWords
                context: root
                tray: overlay
                palette: overlay.mushafPalette
            }
            wordStrip: leafWords ? wordViews.strip : null
            wordCard: leafWords ? wordViews.card : null
            hasWordCard: leafWords !== null && wordViews.card !== null
            playableWord: leafWords ? leafWords.playableWord : false
            selectedWordText: selection ? selection.selectedWordText : ""
            hasWordPosition: selection ? selection.selectedWordPosition > 0 : false
            selectedWordPosition: selection ? selection.selectedWordPosition : 0
            tafsirAyahNumbers: root.shownHost.tafsirAyahs ? root.shownHost.tafsirAyahs : []
            ayahLine: leafWords ? wordViews.line : null
            switchWordAt: (local, global) => {
                const view = root.shownHost.view
                if (!selection || !view || selection.selectedWords.length === 0)
                    return false
                return selection.switchWordAt(view.mapFromGlobal(global.x, global.y))
            }
            railActions: [
                { glyph: TrayGlyphs.Play, label: "تشغيل", run: () => root.hosts.act(root.spread, "play") },
                { glyph: TrayGlyphs.Pause, label: "إيقاف / استئناف", run: () => root.hosts.act(root.spread, "pause") },
                { glyph: isBookmarked ? TrayGlyphs.BookmarkSaved : TrayGlyphs.Bookmark,
                  label: isBookmarked ? "إزالة العلامة" : "حفظ", run: () => root.hosts.act(root.spread, "bookmark") },
                { glyph: TrayGlyphs.Copy, label: "نسخ", run: () => root.hosts.act(root.spread, "copy") },
                { glyph: TrayGlyphs.Share, label: "مشاركة", run: () => root.hosts.act(root.spread, "share") },
                { glyph: TrayGlyphs.Highlighter, label: "تلوين", run: () => root.hosts.act(root.spread, "quickMark", 0) },
                { glyph: TrayGlyphs.Mic, label: "تسميع", run: () => root.hosts.act(root.spread, "recite") },
                { glyph: TrayGlyphs.ListStart, label: "مقطع", run: () => root.hosts.act(root.spread, "range") }
            ]
        }
    }
}
