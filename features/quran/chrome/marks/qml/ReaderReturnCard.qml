import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Quran.Chrome
import Qirfa.Quran.PageView
import Qirfa.Quran.Chrome.Marks

// The offer to go back: a small picture of the page with "العودة إلى n". A tap goes back;
// dragging it away far or fast enough (or the accessible action) dismisses the offer, else it
// glides home. ReaderReturnCardState decides; this item lays out and follows.
Item {
    id: card
    property int page: 0
    property var tapAction: null
    property var dismissAction: null
    property real thumbnailWidth: 64
    readonly property ReaderReturnCardState state: ReaderReturnCardState {
        page: card.page
        thumbnailWidth: card.thumbnailWidth
        onDismissRequested: card.dismiss()
    }
    readonly property var mushafPalette: MushafPaletteScope.palette
    readonly property alias face: face
    // The shift: the offset as fractions of the card's size, as it was built for width 64.
    property real shiftX: 0
    property real shiftY: 0

    implicitWidth: face.width
    implicitHeight: face.height
    opacity: state.cardOpacity
    transform: Translate { x: card.shiftX; y: card.shiftY }

    Accessible.role: Accessible.Button
    Accessible.name: state.accessibleName
    Accessible.onPressAction: card.tap()

    function tap() {
        if (typeof card.tapAction === "function")
            card.tapAction()
    }
    function dismiss() {
        if (typeof card.dismissAction === "function")
            card.dismissAction()
    }
    function follow() {
        const x = state.offset.x / 76 * face.width
        const y = state.offset.y / (40 + state.thumbnailHeight) * face.height
        if (state.gliding) {
            glide.stop()
            glideX.to = x
            glideY.to = y
            glide.start()
        } else {
            glide.stop()
            shiftX = x
            shiftY = y
        }
    }
    Connections {
        target: card.state
        function onOffsetChanged() { card.follow() }
    }
    ParallelAnimation {
        id: glide
        NumberAnimation { id: glideX; target: card; property: "shiftX"; duration: 220; easing.type: Easing.OutCubic }
        NumberAnimation { id: glideY; target: card; property: "shiftY"; duration: 220; easing.type: Easing.OutCubic }
    }

    SoftShadow {
        anchors.fill: face
        anchors.margins: -16
        shapeMargin: 16
        radius: 8
        outsideOnly: true
        layers: [{ color: Qt.rgba(0, 0, 0, 0.18), blur: 10, dx: 0, dy: 3 }]
    }
    Rectangle {
        id: face
        width: column.width + 8
        height: column.height + 7
        radius: 8
        color: card.mushafPalette.paper
        border.width: 1
        border.color: Qt.rgba(card.mushafPalette.accent.r, card.mushafPalette.accent.g, card.mushafPalette.accent.b, 0.85)
        Column {
            id: column
            x: 4
            y: 4
            spacing: 3
            Item {
                objectName: "thumbnail"
                width: card.thumbnailWidth
                height: card.state.thumbnailHeight
                clip: true
                layer.enabled: true
                LibyanMushafAsset {
                    anchors.fill: parent
                    asset: card.state.assetPath
                    filterQuality: "medium"
                    enabled: false
                }
            }
            Text {
                objectName: "returnText"
                width: card.thumbnailWidth
                horizontalAlignment: Text.AlignHCenter
                text: card.state.returnText
                textFormat: Text.PlainText
                font: ReaderChromeLayout.font(11, 700)
                lineHeight: 1.2
                color: card.mushafPalette.ink
                maximumLineCount: 1
                wrapMode: Text.NoWrap
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 5
            }
        }
    }

    // The whole card takes the gestures, its empty parts included.
    TapHandler {
        target: null
        onTapped: card.tap()
    }
    DragHandler {
        id: drag
        target: null
        property vector2d last: Qt.vector2d(0, 0)
        property bool cancelled: false
        onActiveChanged: {
            if (active) {
                last = Qt.vector2d(0, 0)
                cancelled = false
                return
            }
            if (cancelled)
                card.state.cancel()
            else
                card.state.release(centroid.velocity.x, centroid.velocity.y)
        }
        onTranslationChanged: {
            if (!active)
                return
            card.state.panBy(translation.x - last.x, translation.y - last.y)
            last = translation
        }
        onCanceled: cancelled = true
    }

    // The custom action of the card for assistive technology.
    Item {
        width: 1
        height: 1
        Accessible.role: Accessible.Button
        Accessible.name: "أبعد البطاقة"
        Accessible.onPressAction: card.dismiss()
    }
}
