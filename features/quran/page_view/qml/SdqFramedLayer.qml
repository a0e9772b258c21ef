import QtQuick
import Qirfa.Quran.PageView

// Layers on a leaf's text body that move with it as the full-page frame comes in: the
// transform of bodyTransform(t) and, with clipToBody, a clip to the text block that moves
// with the body. Fills its parent; its children fill the leaf as if it were not there.
SdqFramedLayerItem {
    id: layer
    default property alias content: inner.data
    anchors.fill: parent

    // The children, seen through the text block's box.
    Item {
        id: window
        x: layer.clipWindow.x
        y: layer.clipWindow.y
        width: layer.clipWindow.width
        height: layer.clipWindow.height
        clip: layer.clipping
        Item {
            id: inner
            x: -window.x
            y: -window.y
            width: layer.width
            height: layer.height
        }
    }

    // A text block askew in its box: the window drawn once into a layer and shown cut to the
    // block's polygon. No layer is held while the box is the block.
    ShaderEffectSource {
        id: windowLayer
        objectName: "framedWindowLayer"
        sourceItem: layer.polygonal ? window : null
        hideSource: layer.polygonal
        visible: false
        live: true
        smooth: true
        textureSize: layer.layerPixels
    }
    SdqPolygonMask {
        objectName: "framedPolygonMask"
        x: window.x
        y: window.y
        width: window.width
        height: window.height
        visible: layer.polygonal
        source: layer.polygonal ? windowLayer : null
        points: layer.windowPolygon
    }
}
