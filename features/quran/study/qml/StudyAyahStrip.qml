import QtQuick
import Qirfa.Theme
import Qirfa.Quran.Tray

// The tray's ayah above a card's body in the full tray: its printed line from the host, else
// its typed text in at most two lines. Nothing in the compact tray.
Item {
    id: strip
    property TrayCardKit kit: null
    property var overlay: null
    property real textSize: 13
    property color textColor: kit ? kit.text : AppColors.textPrimary
    // The objectNames' stem ("…Line", "…Text").
    property string name: "studyAyahStrip"
    visible: !!kit && !kit.compact
    width: parent ? parent.width : 0
    height: visible ? panel.height + 12 : 0
    Rectangle {
        id: panel
        x: 12
        y: 8
        width: parent.width - 24
        height: (line.item ? line.item.implicitHeight : typed.implicitHeight) + 16
        radius: 10
        color: AppColors.chrome.inkWash(AppColors.isDark ? 0.10 : 0.04)
        Loader {
            id: line
            objectName: strip.name + "Line"
            x: 8; y: 8
            width: parent.width - 16
            sourceComponent: strip.visible && strip.overlay ? strip.overlay.ayahLine : null
        }
        Text {
            id: typed
            objectName: strip.name + "Text"
            visible: !line.item
            x: 10; y: 8
            width: parent.width - 20
            text: strip.overlay ? strip.overlay.ayahText : ""
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignRight
            LayoutMirroring.enabled: false
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font: AppTextStyles.quranText(strip.textSize).font
            lineHeight: 1.4
            color: strip.textColor
        }
    }
}
