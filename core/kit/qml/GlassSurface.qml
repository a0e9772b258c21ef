import QtQuick
import Qt5Compat.GraphicalEffects
import Qirfa.Theme
import Qirfa.Kit

// A frosted surface: a tinted face lit from the top with a fine light rim, over a blur of what
// lies beneath. Give the item to blur as `blurSource` (a sibling behind the surface, never an
// ancestor); where the renderer has no shaders, or without a source, a denser solid fill
// stands in for the blur.
Item {
    id: surface
    property real radius: 20
    property real blur: 20
    property bool superellipse: true
    property var tint: undefined
    property Item blurSource: null
    default property alias content: holder.data

    readonly property var colors: KitRules.glassColors(tint === undefined ? null : tint, AppColors.isDark)
    readonly property bool canBlur: blurSource !== null && GraphicsInfo.api !== GraphicsInfo.Software
        && GraphicsInfo.api !== GraphicsInfo.Unknown

    // The blur is built only while it can draw: the blur effect asks for an OpenGL context when
    // it is made, which under the software renderer loads the whole GL driver for nothing.
    Loader {
        id: backdrop
        objectName: "glassBlur"
        anchors.fill: parent
        active: surface.canBlur
        sourceComponent: Item {
            layer.enabled: true
            layer.effect: OpacityMask { maskSource: shape }
            ShaderEffectSource {
                id: under
                anchors.fill: parent
                sourceItem: surface.blurSource
                sourceRect: surface.mapToItem(surface.blurSource, 0, 0, surface.width, surface.height)
                live: true
                visible: false
            }
            GaussianBlur {
                anchors.fill: parent
                source: under
                radius: surface.blur
                samples: 1 + 2 * Math.ceil(surface.blur)
            }
        }
    }
    Rectangle {
        id: shape
        anchors.fill: parent
        radius: surface.radius
        visible: false
    }
    // Without the blur a denser fill keeps what lies beneath from showing through sharply.
    Rectangle {
        anchors.fill: parent
        radius: surface.radius
        visible: !surface.canBlur
        color: KitRules.opacity(surface.colors.base, 0.6)
    }
    Rectangle {
        id: face
        anchors.fill: parent
        radius: surface.radius
        border.width: surface.colors.rimWidth
        border.color: surface.colors.rim
        gradient: Gradient {
            GradientStop { position: 0; color: surface.colors.top }
            GradientStop { position: 0.5; color: surface.colors.fill }
            GradientStop { position: 1; color: surface.colors.fill }
        }
    }
    Item {
        id: holder
        anchors.fill: parent
    }
}
