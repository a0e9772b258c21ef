import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.TafsirAudio

// The passage strip's test screen (SQ_GALLERY=audio SQ_GALLERY_AUDIO_VIEW=tafsir-views): the
// strip of Al-Fatiha's first ayahs over the engine as it is (a tap plays them), the three phase
// chips, then the strip in each of its states from TafsirPassageGallery's scripted rows, two
// columns on a wide window (a row the rules hide shows its caption only).
Rectangle {
    id: view
    color: AppColors.background
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    TafsirPassageGallery { id: gallery }

    component Caption: Text {
        width: parent ? parent.width : implicitWidth
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignLeft
        color: Qt.alpha(AppColors.textPrimary, 0.6)
        font.family: AppTheme.current.font.family
        font.pixelSize: 12
    }

    Flickable {
        anchors.fill: parent
        contentHeight: column.height + 48
        clip: true
        ScrollBar.vertical: ScrollBar {}
        Column {
            id: column
            x: 24
            y: 24
            width: view.width - 48
            spacing: 6
            Caption { text: "الآن (التشغيل كما هو)" }
            TafsirPassageListen {
                objectName: "tafsirGalleryLive"
                // The column only places items from top to bottom: start them on the right.
                x: parent.width - width
                width: grid.cellWidth
                surah: 1
                fromAyah: 1
                toAyah: 3
            }
            Caption {
                topPadding: 8
                text: "أطوار التسجيل"
            }
            Row {
                objectName: "tafsirGalleryChips"
                x: parent.width - width
                spacing: 8
                TafsirPhaseChip { phase: "opening" }
                TafsirPhaseChip { phase: "reciting" }
                TafsirPhaseChip { phase: "explaining" }
            }
            Grid {
                id: grid
                readonly property real cellWidth: columns > 1 ? (width - columnSpacing) / 2 : width
                width: parent.width
                topPadding: 8
                columns: parent.width >= 800 ? 2 : 1
                columnSpacing: 24
                rowSpacing: 4
                Repeater {
                    model: gallery.rows
                    delegate: Column {
                        required property var modelData
                        required property int index
                        objectName: "tafsirGalleryRow_" + index
                        width: grid.cellWidth
                        spacing: 4
                        topPadding: 8
                        Caption { text: modelData.caption }
                        TafsirPassagePill {
                            width: parent.width
                            visible: modelData.shown
                            heard: modelData.heard
                            spinner: modelData.spinner
                            title: modelData.title
                            line: modelData.line
                            voiceId: modelData.voiceId
                            spoken: modelData.spoken
                            glyph: modelData.glyph
                        }
                    }
                }
            }
        }
    }
}
