import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Kit

// The strip under the endowment book reader's bar while a search is active: a magnifier, the
// query with the current hit's place among the hits, previous and next (from two hits on) and
// the end of the search.
Rectangle {
    id: strip
    // The reader's AwqafBookSearchState.
    property var search: null
    property color accent: AppColors.accent
    property var stepAction: null
    property var endAction: null

    objectName: "awqaf-reader-search-strip"
    implicitHeight: 44
    color: Qt.rgba(accent.r, accent.g, accent.b, 0.10)
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    function step(by) {
        if (typeof stepAction === "function")
            stepAction(strip.search.current + by)
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: AppColors.chrome.border
    }
    FaIcon {
        id: glass
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        glyph: 0xF002
        size: 12
        color: AppColors.chrome.textSecondary
    }
    Text {
        objectName: "awqaf-reader-search-counter"
        anchors.left: glass.right
        anchors.leftMargin: 10
        anchors.right: buttons.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: strip.search ? strip.search.counterText : ""
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignLeft
        elide: Text.ElideRight
        maximumLineCount: 1
        color: AppColors.chrome.textPrimary
        font.family: AppTheme.current.font.family
        font.pixelSize: 13
        font.weight: Font.DemiBold
    }
    Row {
        id: buttons
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        readonly property bool canStep: !!strip.search && strip.search.canStep
        SolidChromeIconButton {
            objectName: "awqaf-reader-search-previous"
            size: 32
            iconSize: 13
            glyph: 0xF077
            opacity: enabled ? 1 : 0.4
            pressAction: buttons.canStep ? (() => strip.step(-1)) : null
            ToolTip.visible: hovered
            ToolTip.text: "الموضع السابق"
            Accessible.name: "الموضع السابق"
        }
        SolidChromeIconButton {
            objectName: "awqaf-reader-search-next"
            size: 32
            iconSize: 13
            glyph: 0xF078
            opacity: enabled ? 1 : 0.4
            pressAction: buttons.canStep ? (() => strip.step(1)) : null
            ToolTip.visible: hovered
            ToolTip.text: "الموضع التالي"
            Accessible.name: "الموضع التالي"
        }
        SolidChromeIconButton {
            objectName: "awqaf-reader-search-end"
            size: 32
            iconSize: 13
            glyph: 0xF00D
            pressAction: () => { if (typeof strip.endAction === "function") strip.endAction() }
            ToolTip.visible: hovered
            ToolTip.text: "إنهاء البحث"
            Accessible.name: "إنهاء البحث"
        }
    }
}
