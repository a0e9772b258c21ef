import QtQuick
import Qirfa.Theme
import Qirfa.QuranShell

// The shell alone in a window, shown in test mode with SQ_GALLERY=shell until the root view
// opens it from its routes.
Window {
    width: 1280
    height: 860
    visible: true
    title: "مصحف الصدفية"
    color: AppColors.background
    QuranShellScreen { anchors.fill: parent }
}
