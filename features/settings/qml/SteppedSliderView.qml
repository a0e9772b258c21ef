import QtQuick
import QtQuick.Controls
import Qirfa.Theme

// The slider over a SteppedSlider: the thumb follows the drag, the model decides what is
// written; at the end of a drag (or after a key step) the stored step shows again. Mirrored
// with its surroundings: right to left, the smallest value lies at the right.
Slider {
    id: control

    property QtObject model: null

    from: model ? model.from : 0
    to: model ? model.to : 1
    stepSize: 1
    snapMode: Slider.NoSnap
    value: model ? model.value : 0
    live: true
    implicitWidth: 200
    implicitHeight: 40

    onMoved: {
        if (!model)
            return
        model.move(value)
        if (!pressed)
            model.release()
    }
    onPressedChanged: if (!pressed && model) model.release()

    background: Rectangle {
        x: control.leftPadding
        y: control.topPadding + control.availableHeight / 2 - height / 2
        width: control.availableWidth
        height: 4
        radius: 2
        color: Qt.rgba(AppColors.accent.r, AppColors.accent.g, AppColors.accent.b, 0.25)
        Rectangle {
            x: control.mirrored ? parent.width - width : 0
            width: control.position * parent.width
            height: parent.height
            radius: 2
            color: AppColors.accent
        }
    }
    handle: Rectangle {
        x: control.leftPadding + control.visualPosition * (control.availableWidth - width)
        y: control.topPadding + control.availableHeight / 2 - height / 2
        implicitWidth: 22
        implicitHeight: 22
        radius: 11
        color: AppColors.accent
        border.color: AppColors.card
        border.width: 2
    }
}
