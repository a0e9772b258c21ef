import QtQuick
import Qirfa.Theme
import Qirfa.Quran.Reflow

// The reflow test screen: a surah's rows at a zoom from a page's first row on, with the
// stage's outlines, or a page's units at their printed places beside its picture.
Item {
    id: screen
    property alias surah: view.surah
    property alias page: view.page
    property alias zoom: view.zoom
    property alias stage: view.stage
    property alias dark: view.dark
    readonly property alias view: view

    ReflowGalleryView {
        id: view
        objectName: "reflow-gallery-view"
        anchors.fill: parent
    }
    Text {
        visible: !view.ready
        anchors.centerIn: parent
        text: "…"
        color: AppColors.textSecondary
        font.pixelSize: 20
    }
}
