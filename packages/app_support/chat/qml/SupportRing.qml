import QtQuick

// A small circular progress: the track and the arc of the part done, from the top clockwise.
Canvas {
    id: ring
    property real progress: 0
    property color color: "black"
    property color track: "gray"

    onProgressChanged: requestPaint()
    onColorChanged: requestPaint()
    onTrackChanged: requestPaint()
    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        const r = Math.min(width, height) / 2 - 2
        ctx.lineWidth = 2.5
        ctx.strokeStyle = ring.track
        ctx.beginPath()
        ctx.arc(width / 2, height / 2, r, 0, 2 * Math.PI)
        ctx.stroke()
        ctx.strokeStyle = ring.color
        ctx.beginPath()
        ctx.arc(width / 2, height / 2, r, -Math.PI / 2, -Math.PI / 2 + 2 * Math.PI * Math.max(0, Math.min(1, ring.progress)))
        ctx.stroke()
    }
}
