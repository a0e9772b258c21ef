import QtQuick
import Qirfa.Theme
import Qirfa.StudyTools.Vocab

// The paper card a page drawing sits on: the palette's paper, its accent as a thin border, the
// drawing inside its padding.
Rectangle {
    id: paper
    property var palette
    property real padX: 6
    property real padY: 4
    default property alias drawing: inner.data

    implicitWidth: inner.childrenRect.width + 2 * padX
    implicitHeight: inner.childrenRect.height + 2 * padY
    radius: 18
    color: palette ? palette.paper : AppColors.card
    border.width: 0.9
    border.color: palette ? Qt.rgba(palette.accent.r, palette.accent.g, palette.accent.b, 0.45) : AppColors.border

    Item {
        id: inner
        x: paper.padX
        y: paper.padY
        width: paper.width - 2 * paper.padX
        height: paper.height - 2 * paper.padY
        clip: true
    }
}
