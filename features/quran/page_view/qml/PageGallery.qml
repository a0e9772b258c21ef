import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qirfa.Theme
import Qirfa.Numerals
import Qirfa.Quran.PageView

// A test-mode screen of one page: any of the 602 pages in any palette, zoomed with the
// buttons, Control + wheel or a pinch, panned by dragging or with the wheel once zoomed. It
// settles the zoom 250 ms after the last change, as the reader does, so the page is drawn
// sharp again at the new zoom.
Item {
    id: gallery

    property int page: 3
    // "ayahs", "lines" or "kinds": the page's ink map drawn over it; empty: the page alone.
    property string inkMode: ""
    property string paletteId: "default_light"
    readonly property var palette: MushafThemeCatalog.paletteById(paletteId)
    property alias controller: transform
    property alias rasterView: rasterView
    property alias pageView: pageAsset

    // The zoom the screen opens at, about the centre; it is kept while the window is still
    // taking its size, until the zoom is first changed by hand.
    property double startZoom: 1
    property bool holdStartZoom: startZoom > 1
    function applyStartZoom() {
        if (holdStartZoom && viewer.width > 0 && viewer.height > 0)
            zoomTo(startZoom)
    }
    onStartZoomChanged: applyStartZoom()

    // Zooms about the centre at once and settles there.
    function zoomTo(zoom) {
        glide.stop()
        transform.reset()
        viewer.zoomByAt(Qt.point(viewer.width / 2, viewer.height / 2), zoom)
        rasterView.settle(transform.zoom)
    }

    MushafTransformationController { id: transform }
    MushafZoomGlide { id: glide }

    Timer {
        id: settle
        interval: 250
        onTriggered: rasterView.settle(transform.zoom)
    }
    Connections {
        target: transform
        function onValueChanged() { settle.restart() }
    }

    Rectangle {
        anchors.fill: parent
        color: AppColors.background
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Flow {
            Layout.fillWidth: true
            Layout.margins: 8
            spacing: 8

            // Labels take the controls' height so the bar's texts line up with them.
            Label {
                height: paletteBox.height
                verticalAlignment: Text.AlignVCenter
                text: "الصفحة"
                textFormat: Text.PlainText
                color: AppColors.textPrimary
            }
            SpinBox {
                from: 1; to: 602
                value: gallery.page
                editable: true
                onValueModified: gallery.page = value
            }
            ComboBox {
                id: paletteBox
                width: 200
                model: MushafThemeCatalog.palettes.map(p => p.label)
                currentIndex: Math.max(0, MushafThemeCatalog.palettes.findIndex(p => p.id === gallery.paletteId))
                onActivated: index => gallery.paletteId = MushafThemeCatalog.palettes[index].id
            }
            Button { text: "+"; onClicked: { gallery.holdStartZoom = false; viewer.zoomAtCentreWith(glide, 1.5) } }
            Button { text: "−"; onClicked: { gallery.holdStartZoom = false; viewer.zoomAtCentreWith(glide, 1 / 1.5) } }
            Button { text: "١×"; onClicked: { gallery.holdStartZoom = false; glide.glideTo(transform, Qt.matrix4x4()) } }
            Label {
                height: paletteBox.height
                verticalAlignment: Text.AlignVCenter
                text: Numerals.format(Math.round(transform.zoom * 100)) + "٪"
                textFormat: Text.PlainText
                color: AppColors.textSecondary
            }
        }

        MushafPaletteScope {
            Layout.fillWidth: true
            Layout.fillHeight: true
            mushafPalette: gallery.palette
            clip: true

            MushafRasterView {
                id: rasterView
                anchors.fill: parent

                MushafZoomViewer {
                    id: viewer
                    anchors.fill: parent
                    controller: transform
                    canPan: transform.zoom > 1.01
                    onWidthChanged: gallery.applyStartZoom()
                    onHeightChanged: gallery.applyStartZoom()
                    // Two fingers zoom about their focal point, as the reader's pinch does.
                    property double pinchScale: 1
                    onGestureStarted: { gallery.holdStartZoom = false; glide.stop(); pinchScale = 1 }
                    onGestureUpdated: (focal, localFocal, scale, rotation, pointerCount) => {
                        if (pointerCount > 1 && pinchScale > 0)
                            viewer.zoomByAt(localFocal, scale / pinchScale)
                        pinchScale = scale
                    }

                    Item {
                        anchors.fill: parent
                        LibyanMushafAsset {
                            id: pageAsset
                            readonly property double fitHeight: Math.min(parent.height, parent.width / PageViewGallery.pageAspect())
                            anchors.centerIn: parent
                            height: fitHeight
                            width: fitHeight * PageViewGallery.pageAspect()
                            asset: PageViewGallery.pageAsset(gallery.page)
                        }
                        MushafPageInkOverlay {
                            anchors.fill: pageAsset
                            visible: gallery.inkMode !== ""
                            page: visible ? gallery.page : 0
                            mode: gallery.inkMode
                        }
                    }
                }
            }
        }
    }
}
