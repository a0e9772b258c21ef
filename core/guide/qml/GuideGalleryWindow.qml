import QtQuick
import QtQuick.Controls
import Qirfa.Kit
import Qirfa.Guide

// The kit gallery with the demo tour over it (test mode: SQ_GALLERY=kit SQ_GALLERY_DEMO=tour).
ApplicationWindow {
    width: 1360
    height: 980
    visible: true
    title: "معرض مكونات الواجهة"
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true
    KitGallery {
        id: gallery
        anchors.fill: parent
        paletteId: KitRules.testEnvironment("SQ_GALLERY_PALETTE") || "default_light"
    }
    Timer {
        interval: 600
        running: true
        onTriggered: GuideGallery.startDemo(gallery, parseInt(KitRules.testEnvironment("SQ_GALLERY_TOUR")) || 0)
    }
}
