import QtQuick
import Qirfa.Quran.Tray
import Qirfa.Theme

// What every card is handed: the tray's build (its overlay state), the chrome's colours and
// the host's copy port. One per tray (a merged card's member says its part mode itself).
QtObject {
    id: kit
    property AyahTrayOverlayState overlay: null
    // The host's clipboard: puts plain text on it and shows the toast.
    property var copyText: null
    // The host's ayah actions (the reader's), called by name; none in a gallery.
    property QtObject host: null
    // The quick rail's and the listening card's states.
    property TrayRailState rail: null
    property TrayListeningState listening: null
    readonly property bool compact: overlay ? overlay.compact : true
    readonly property bool dark: AppColors.isDark
    readonly property color card: AppColors.card
    readonly property color text: AppColors.textPrimary
    readonly property color secondaryText: AppColors.textSecondary
    readonly property color border: AppColors.border
    readonly property color accent: AppColors.accent

    function runHost(name, arg) {
        if (host && typeof host[name] === "function")
            return arg === undefined ? host[name]() : host[name](arg)
        return undefined
    }
    function tinted(alpha) { return Qt.rgba(accent.r, accent.g, accent.b, alpha) }
}
