import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Mawsuah.Blocks

// The block renderer alone in a window, in test mode: every kind of block over the sample
// article (MawsuahBlocksGallery), one selection over them all, the highlight when asked for.
Window {
    width: 900
    height: 860
    visible: true
    title: "عيّنة الكتل"
    color: AppColors.background
    MawsuahBlocksList {
        anchors.fill: parent
        blocks: MawsuahBlocksGallery.blocks
        highlight: MawsuahBlocksGallery.highlight
    }
}
