import QtQuick
import Qirfa.Theme
import Qirfa.Quran.Study

// The study data's test screen, shown in test mode with SQ_GALLERY=study: for
// SQ_GALLERY_AYAH (2:196 by default), what the tray's study port answers section by section,
// and the study databases' copies, markers and states.
Window {
    id: window
    width: 900
    height: 1100
    visible: true
    title: "بيانات الدراسة"
    color: AppColors.background

    StudyConsoleGallery {
        id: gallery
        Component.onCompleted: start()
    }

    Flickable {
        anchors.fill: parent
        anchors.margins: 16
        contentHeight: column.height
        clip: true
        Column {
            id: column
            width: parent.width
            spacing: 8
            Repeater {
                model: gallery.lines
                delegate: Text {
                    required property string modelData
                    required property int index
                    width: column.width
                    text: modelData
                    wrapMode: Text.Wrap
                    maximumLineCount: 6
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                    color: index === 0 ? AppColors.primary : AppColors.textPrimary
                    font.pixelSize: index === 0 ? 17 : 14
                    font.bold: index === 0
                    horizontalAlignment: Text.AlignLeft
                }
            }
        }
    }
}
