import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Quran.Share

// The card studio in its sheet, right to left: the title, a list (the live card at most 460 ×
// 420, the shape chips, the header chips when the passage has a header, the backgrounds, the
// text size and the veil) and the export bar fixed at the bottom ("مشاركة الصورة" and
// "ملف PDF", side by side when the wider label + 48 fits in half the bar less 8, else
// stacked). The state (`card`, a MushafCardStudioState) comes from CardStudioSheet.
Item {
    id: studio
    objectName: "card-studio"
    property MushafCardStudioState card: CardStudioSheet.pendingState
    Component.onCompleted: card = card // kept, whatever opens next
    readonly property var theme: card ? card.theme : null

    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    Text {
        id: title
        objectName: "card-studio-title"
        anchors.top: parent.top
        anchors.topMargin: 14
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        text: studio.card ? studio.card.title : ""
        elide: Text.ElideRight
        maximumLineCount: 1
        horizontalAlignment: Text.AlignLeft
        font: studio.theme ? studio.theme.titleStyle.font : Qt.font({})
        color: studio.theme ? studio.theme.text : AppColors.textPrimary
    }

    Flickable {
        id: list
        objectName: "card-studio-list"
        anchors.top: title.bottom
        anchors.topMargin: 10
        anchors.bottom: bar.top
        anchors.left: parent.left
        anchors.right: parent.right
        contentWidth: width
        contentHeight: body.implicitHeight + 24
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: body
            x: 20
            width: list.width - 40
            spacing: 16

            Item {
                width: parent.width
                height: preview.height
                MushafCardPreview {
                    id: preview
                    objectName: "card-studio-preview"
                    source: studio.card
                    readonly property real fit: Math.min(460, parent.width, 420 / Math.max(0.01, aspect))
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: fit
                    height: fit * aspect
                }
            }

            CardStudioChips {
                objectName: "card-studio-shapes"
                namePrefix: "card-shape"
                width: parent.width
                theme: studio.theme
                labels: studio.card ? studio.card.shapeLabels : []
                selected: studio.card ? studio.card.shapeIndex : -1
                onChosen: index => studio.card.chooseShape(index)
            }

            CardStudioChips {
                objectName: "card-studio-headers"
                namePrefix: "card-header"
                visible: studio.card !== null && studio.card.hasHeader
                width: parent.width
                theme: studio.theme
                labels: ["بلا رأس", "مع رأس السورة"]
                selected: studio.card && studio.card.headerShown ? 1 : 0
                onChosen: index => studio.card.showHeader(index === 1)
            }

            CardBackgroundStrip {
                objectName: "card-studio-backgrounds"
                width: parent.width
                studio: studio.card
            }

            CardStudioSlider {
                objectName: "card-studio-scale"
                width: parent.width
                theme: studio.theme
                label: "حجم النص"
                from: 0.4
                to: 1.0
                value: studio.card ? studio.card.textScale : 0.92
                onMoved: value => studio.card.setTextScale(value)
            }

            CardStudioSlider {
                objectName: "card-studio-dim"
                width: parent.width
                theme: studio.theme
                label: "التعتيم"
                from: 0
                to: 0.85
                enabled: studio.card !== null && studio.card.dimEnabled
                value: studio.card ? studio.card.dim : 0.45
                onMoved: value => studio.card.setDim(value)
            }
        }
    }

    Rectangle {
        id: bar
        objectName: "card-studio-bar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        readonly property real inner: width - 40
        readonly property bool sideBySide: studio.card
            ? studio.card.exportBarSideBySide(inner, imageMetrics.advanceWidth, pdfMetrics.advanceWidth) : true
        readonly property string running: studio.card ? studio.card.exporting : ""
        height: buttons.height + 24
        color: studio.theme ? studio.theme.background : AppColors.surface
        Rectangle {
            anchors.top: parent.top
            width: parent.width
            height: 1
            color: studio.theme ? studio.theme.border : AppColors.border
        }
        TextMetrics {
            id: imageMetrics
            font: studio.theme ? studio.theme.bodyStyle.font : Qt.font({})
            text: "مشاركة الصورة"
        }
        TextMetrics {
            id: pdfMetrics
            font: studio.theme ? studio.theme.bodyStyle.font : Qt.font({})
            text: "ملف PDF"
        }
        Grid {
            id: buttons
            x: 20
            y: 12
            width: bar.inner
            columns: bar.sideBySide ? 2 : 1
            spacing: 8
            CardStudioExportButton {
                objectName: "card-studio-share-image"
                width: bar.sideBySide ? (bar.inner - 8) / 2 : bar.inner
                theme: studio.theme
                primary: true
                label: "مشاركة الصورة"
                Accessible.name: "مشاركة الصورة"
                glyph: 0xF1E0
                busy: bar.running !== ""
                running: bar.running === "image"
                onActivated: studio.card.share(false, studio.mapToItem(null, 0, 0, studio.width, studio.height))
            }
            CardStudioExportButton {
                objectName: "card-studio-share-pdf"
                width: bar.sideBySide ? (bar.inner - 8) / 2 : bar.inner
                theme: studio.theme
                label: "ملف PDF"
                Accessible.name: "مشاركة كملف PDF"
                glyph: 0xF1C1
                regularGlyph: true
                busy: bar.running !== ""
                running: bar.running === "pdf"
                onActivated: studio.card.share(true, studio.mapToItem(null, 0, 0, studio.width, studio.height))
            }
        }
    }
}
