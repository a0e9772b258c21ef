import QtQuick
import QtQuick.Window
import Qirfa.Theme
import Qirfa.Quran.Printed
import Qirfa.Tasmee

// SQ_GALLERY=tasmee_marks: ayahs with sample flags, each on a card as the history's rows and
// spot sheet draw them (SQ_GALLERY_DARK=1: the dark palette).
Window {
    id: window
    width: 460
    height: 900
    visible: true
    color: AppColors.background
    title: "علامات التسميع (عيّنة)"
    Component.onCompleted: PrintedGallery.useDark(PrintedGallery.testEnvironment("SQ_GALLERY_DARK") === "1")

    TasmeeMarksGallery { id: gallery }

    Flickable {
        anchors.fill: parent
        anchors.margins: 14
        contentHeight: column.implicitHeight
        Column {
            id: column
            width: parent.width
            spacing: 10
            Repeater {
                model: gallery.rows
                delegate: Rectangle {
                    id: card
                    required property var modelData
                    required property int index
                    width: column.width
                    height: body.implicitHeight + 24
                    radius: 16
                    color: AppColors.card
                    Column {
                        id: body
                        x: 12
                        y: 12
                        width: parent.width - 24
                        spacing: 6
                        Text {
                            width: parent.width
                            horizontalAlignment: Text.AlignRight
                            text: card.modelData.caption + (marked.hasPlaces ? "" : " · لا موضع")
                            wrapMode: Text.WordWrap
                            font.family: AppTheme.current.font.family
                            font.pixelSize: 12
                            color: AppColors.textSecondary
                        }
                        TasmeeMarkedAyah {
                            id: marked
                            objectName: "tasmeeMarksGalleryAyah" + card.index
                            width: parent.width
                            surah: card.modelData.surah
                            ayah: card.modelData.ayah
                            words: card.modelData.words
                            flaggedWords: card.modelData.flagged
                            missedWords: card.modelData.missed
                            size: card.modelData.size
                            maxLines: card.modelData.maxLines
                        }
                    }
                }
            }
        }
    }
}
