import QtQuick
import QtQuick.Controls
import Qirfa.Quran.PageView

// The window of the page-view test screen, which the application shows in test mode with
// SQ_GALLERY=page. SQ_GALLERY_PAGE, SQ_GALLERY_PALETTE and SQ_GALLERY_ZOOM set its start;
// SQ_GALLERY_INK (ayahs, lines or kinds) draws the page's ink map over it; SQ_GALLERY_WORDS=1
// fills every word of the page from the word index instead.
ApplicationWindow {
    width: 900
    height: 1100
    visible: true
    title: "معرض صفحة المصحف"
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    PageGallery {
        id: gallery
        anchors.fill: parent
        page: parseInt(PageViewGallery.testEnvironment("SQ_GALLERY_PAGE")) || 3
        paletteId: PageViewGallery.testEnvironment("SQ_GALLERY_PALETTE") || "default_light"
        startZoom: parseFloat(PageViewGallery.testEnvironment("SQ_GALLERY_ZOOM")) || 1
        inkMode: PageViewGallery.testEnvironment("SQ_GALLERY_WORDS") === "1"
            ? "words" : PageViewGallery.testEnvironment("SQ_GALLERY_INK")
    }
}
