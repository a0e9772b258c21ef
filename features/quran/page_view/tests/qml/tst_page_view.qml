import QtQuick
import Qirfa.Testing
import QtTest
import Qirfa.Theme
import Qirfa.Quran.PageView

Item {
    id: root
    width: 700
    height: 900

    Component {
        id: assetView
        LibyanMushafAsset {
            width: 300
            height: 420
            placeholder: Component { Rectangle { objectName: "placeholder"; color: "red" } }
        }
    }

    Component {
        id: galleryView
        PageGallery { anchors.fill: parent }
    }

    Component {
        id: sizedGallery
        PageGallery { width: 500; height: 700 }
    }

    TestCase {
        name: "PageView"
        when: windowShown

        function findByType(item, test) {
            if (test(item))
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = findByType(item.children[i], test)
                if (found)
                    return found
            }
            return null
        }

        function test_assetKinds() {
            compare(LibyanMushafAssets.kind("assets/images/mushaf_libya/pages_svgz/003.svgz"), LibyanMushafAssets.VectorPage)
            compare(LibyanMushafAssets.kind("assets/images/frame.svg"), LibyanMushafAssets.Svg)
            compare(LibyanMushafAssets.kind("assets/images/page.webp"), LibyanMushafAssets.Raster)
        }

        function test_vectorPageTakesTheScopePalette() {
            const view = createTemporaryObject(assetView, root, { asset: PageViewGallery.pageAsset(3) })
            const page = findByType(view, o => o.hasOwnProperty("drawState"))
            verify(page, "a vector page view")
            compare(page.asset, PageViewGallery.pageAsset(3))
            compare(page.palette.id, "default_light")
        }

        function test_aMissingRasterShowsThePlaceholder() {
            const view = createTemporaryObject(assetView, root, { asset: "assets/images/no_such_page.png" })
            tryVerify(() => findByType(view, o => o.objectName === "placeholder") !== null)
        }

        function test_theStartZoomStaysCentredWhileTheWindowTakesItsSize() {
            const gallery = createTemporaryObject(sizedGallery, root, { startZoom: 2 })
            TestFrames.render(gallery)
            fuzzyCompare(gallery.controller.zoom, 2, 1e-4)
            gallery.width = 700
            const page = gallery.pageView
            const box = page.mapToItem(gallery, 0, 0, page.width, page.height)
            verify(Math.abs((box.x + box.width / 2) - gallery.width / 2) < 1, "centred: " + JSON.stringify(box))
            fuzzyCompare(gallery.rasterView.settledView.zoom, 2, 1e-4)
        }

        function test_galleryZoomsSettlesAndCentresThePage() {
            const gallery = createTemporaryObject(galleryView, root)
            TestFrames.render(gallery)
            const page = gallery.pageView
            const box = page.mapToItem(gallery, 0, 0, page.width, page.height)
            verify(box.y > 30, "below the bar: " + box.y)
            verify(Math.abs((box.x + box.width / 2) - gallery.width / 2) < 1, "centred: " + JSON.stringify(box) + " in " + gallery.width)
            const before = gallery.rasterView.settledView.generation
            gallery.zoomTo(3)
            fuzzyCompare(gallery.controller.zoom, 3, 1e-4)
            verify(gallery.rasterView.settledView.generation > before)
            compare(gallery.rasterView.settledView.zoom, gallery.controller.zoom)
            const zoomed = page.mapToItem(gallery, 0, 0, page.width, page.height)
            fuzzyCompare(zoomed.width, box.width * 3, 0.5)
            if (LibyanMushafAssets.url(PageViewGallery.pageAsset(3)).toString() !== "") {
                const vector = findByType(page, o => o.hasOwnProperty("drawState"))
                tryVerify(() => vector.hasPicture, 20000)
                TestFrames.render(gallery)
                let saved = false
                verify(gallery.grabToImage(r => { r.saveToFile(testOutputDir + "/page_gallery_zoom3.png"); saved = true }))
                tryVerify(() => saved, 10000)
            }
        }
    }
}
