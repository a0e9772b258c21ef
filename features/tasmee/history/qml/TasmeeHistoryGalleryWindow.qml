import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Quran.Printed
import Qirfa.Tasmee

// SQ_GALLERY=tasmee_history: the recitation record over the stored history (SQ_TASMEE_SEED
// seeds it with the sample sittings), pushed on a page stack as the reader's menu pushes it;
// SQ_GALLERY_DARK=1 for the dark palette.
Window {
    width: 420
    height: 860
    visible: true
    color: AppColors.background
    title: "سجل التسميع (عيّنة)"
    Component.onCompleted: {
        PrintedGallery.useDark(PrintedGallery.testEnvironment("SQ_GALLERY_DARK") === "1")
        stack.push(screen)
    }
    Component {
        id: screen
        TasmeeHistoryScreen {}
    }
    StackView {
        id: stack
        anchors.fill: parent
        initialItem: Item {}
    }
}
