import QtQuick
import QtQuick.Controls
import Qirfa.Kit

// The window of the kit gallery, which the host shows in test mode with SQ_GALLERY=kit.
ApplicationWindow {
    width: 1360
    height: 980
    visible: true
    title: "معرض مكونات الواجهة"
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true
    KitGallery {
        anchors.fill: parent
        paletteId: KitRules.testEnvironment("SQ_GALLERY_PALETTE") || "default_light"
        demo: KitRules.testEnvironment("SQ_GALLERY_DEMO")
    }
}
