import QtQuick
import Qirfa.Theme
import Qirfa.Quran.PageView

// One page asset, drawn by its kind: a vector page of the edition in the colours of the
// nearest palette scope, a plain SVG, or a raster image; always stretched to fill the box.
Item {
    id: root

    property string asset
    // Every user fills the box; kept for callers that say so.
    property int fit: Image.Stretch
    // Raster images: Image.smooth with mipmaps for "high", smooth for "medium".
    property string filterQuality: "high"
    // Shown while an SVG loads and when a raster image fails.
    property Component placeholder: null
    // A vector page kept hidden for another page holds nothing (LibyanMushafVectorPage.parked).
    property bool parked: false

    readonly property int kind: LibyanMushafAssets.kind(asset)

    Loader {
        anchors.fill: parent
        sourceComponent: root.kind === LibyanMushafAssets.VectorPage ? vectorPage
                       : root.kind === LibyanMushafAssets.Svg ? svgPage : rasterPage
    }

    Component {
        id: vectorPage
        LibyanMushafVectorPage {
            asset: root.asset
            palette: MushafPaletteScope.palette
            parked: root.parked
        }
    }

    Component {
        id: svgPage
        Item {
            Image {
                id: svg
                anchors.fill: parent
                source: LibyanMushafAssets.url(root.asset)
                fillMode: Image.Stretch
                sourceSize: Qt.size(Math.max(1, width * Screen.devicePixelRatio), Math.max(1, height * Screen.devicePixelRatio))
                asynchronous: true
            }
            Loader {
                anchors.fill: parent
                active: svg.status !== Image.Ready && root.placeholder !== null
                sourceComponent: root.placeholder
            }
        }
    }

    Component {
        id: rasterPage
        Item {
            // The previous image stays until the next one has loaded.
            Image {
                id: shown
                anchors.fill: parent
                fillMode: Image.Stretch
                smooth: root.filterQuality !== "low"
                mipmap: root.filterQuality === "high"
            }
            Image {
                id: next
                visible: false
                source: LibyanMushafAssets.url(root.asset)
                asynchronous: true
                onStatusChanged: if (status === Image.Ready) shown.source = source
            }
            Loader {
                anchors.fill: parent
                // A missing asset has no file to load: it fails as a broken one does.
                active: (next.status === Image.Error || next.source.toString() === "") && root.placeholder !== null
                sourceComponent: root.placeholder
            }
        }
    }
}
