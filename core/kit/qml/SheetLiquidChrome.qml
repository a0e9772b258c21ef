import QtQuick
import Qt5Compat.GraphicalEffects
import Qirfa.Theme
import Qirfa.Kit

// The chrome of every sheet: the surface with a hairline along its top edge, over a
// floating edge (shadows and a rim) in windows wider than 640, else a top shadow.
Item {
    id: chrome
    default property alias content: inner.data
    readonly property bool desktop: KitRules.isDesktop()
    readonly property real radius: desktop ? 32 : 38
    readonly property bool dark: AppColors.isDark
    readonly property real windowWidth: Window.width
    readonly property bool floating: !(windowWidth <= 640)
    // Marks the content as inside a sheet (Kit.insideSheet).
    readonly property bool isSheetGuardScope: true

    SoftShadow {
        visible: chrome.floating
        anchors.fill: parent
        anchors.margins: -96
        shapeMargin: 96
        radius: chrome.radius
        outsideOnly: true
        layers: chrome.dark
            ? [{ color: Qt.rgba(0, 0, 0, 0.34), blur: 6 }, { color: Qt.rgba(0, 0, 0, 0.5), blur: 36 }]
            : [{ color: Qt.rgba(0, 0, 0, 0.06), blur: 6 }, { color: Qt.rgba(0, 0, 0, 0.14), blur: 36 }]
        rimColor: KitRules.opacity(AppColors.textPrimary, chrome.dark ? 0.18 : 0.12)
        rimWidth: 1
        rimGrow: 0.5
    }
    SoftShadow {
        visible: !chrome.floating
        anchors.fill: parent
        anchors.margins: -96
        shapeMargin: 96
        radius: chrome.radius
        outsideOnly: true
        layers: [{ color: Qt.rgba(0, 0, 0, chrome.dark ? 0.22 : 0.08), blur: 28, dx: 0, dy: -2 }]
    }
    Rectangle {
        id: surface
        anchors.fill: parent
        radius: chrome.radius
        color: AppColors.surface
        Behavior on radius { NumberAnimation { duration: 200 } }
    }
    // On the phone layout only the top corners are round.
    Rectangle {
        visible: !chrome.desktop
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: chrome.radius
        color: AppColors.surface
    }
    SheetTopHairline {
        anchors.fill: parent
        radius: chrome.radius
        color: KitRules.opacity(AppColors.textPrimary, chrome.dark ? 0.10 : 0.08)
    }
    // The content is clipped to the sheet's own shape: a rounded mask where the renderer has
    // shaders, else the bounding rectangle.
    readonly property bool roundedClip: GraphicsInfo.api !== GraphicsInfo.Software
        && GraphicsInfo.api !== GraphicsInfo.Unknown
    Item {
        id: inner
        anchors.fill: parent
        clip: true
        layer.enabled: chrome.roundedClip
        layer.effect: OpacityMask { maskSource: clipShape }
    }
    Item {
        id: clipShape
        anchors.fill: parent
        visible: false
        Rectangle {
            anchors.fill: parent
            radius: chrome.radius
        }
        Rectangle {
            visible: !chrome.desktop
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: chrome.radius
        }
    }
}
