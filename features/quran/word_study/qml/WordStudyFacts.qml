import QtQuick
import Qirfa.Theme
import Qirfa.Quran.WordStudy

// The facts area: a spinner while the facts are read, cross-fading over 220 ms into the
// column of sections, or the centred no-facts text.
Item {
    id: area
    property var cardState: null
    property bool dark: false
    readonly property bool loading: !cardState || cardState.loading || cardState.factsKey === ""
    implicitHeight: loading ? 120 : content.implicitHeight

    Item {
        objectName: "loading"
        width: parent.width
        height: 120
        opacity: area.loading ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 220 } }
        Canvas {
            id: spinner
            anchors.centerIn: parent
            width: 20
            height: 20
            property real turn: 0
            onTurnChanged: requestPaint()
            onPaint: {
                const ctx = getContext("2d")
                ctx.reset()
                ctx.lineWidth = 2
                ctx.strokeStyle = AppColors.accent
                ctx.beginPath()
                ctx.arc(10, 10, 9, turn, turn + Math.PI * 1.5)
                ctx.stroke()
            }
            NumberAnimation on turn {
                from: 0
                to: Math.PI * 2
                duration: 900
                loops: Animation.Infinite
                running: area.loading && spinner.visible
            }
        }
    }

    Column {
        id: content
        objectName: area.cardState && area.cardState.sections.length > 0 ? area.cardState.factsKey : "facts-none"
        width: parent.width
        opacity: area.loading ? 0 : 1
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 220 } }

        Repeater {
            model: area.cardState && !area.loading ? area.cardState.sections : []
            delegate: WordStudySection {
                required property var modelData
                width: content.width
                section: modelData
                cardState: area.cardState
                dark: area.dark
            }
        }
        Text {
            objectName: "no-facts"
            visible: area.cardState !== null && !area.loading && area.cardState.sections.length === 0
            width: parent.width
            topPadding: 18
            bottomPadding: 18
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: area.cardState ? area.cardState.noFactsText : ""
            font.pixelSize: 13
            color: AppColors.textSecondary
        }
    }
}
