import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Quran.Shared

// The player's time labels and scrub slider, right to left: the track's length at the start,
// the slider, the position at the end. The rules are MiniPlayerProgress's; without a seek
// action (or a length) the slider is shown disabled.
Item {
    id: row
    property var position: undefined
    property var duration: undefined
    property var fallbackProgress: undefined
    property color trackColor: ReaderSolidChromePalette.playerTrack
    property color timeColor: AppColors.textSecondary
    property var seekAction: null
    readonly property alias model: progress
    readonly property alias slider: slider

    implicitHeight: 28
    implicitWidth: 240
    // Placed right to left by position, whatever the mirroring around it.

    MiniPlayerProgress {
        id: progress
        position: row.position
        duration: row.duration
        fallbackProgress: row.fallbackProgress
        seekable: typeof row.seekAction === "function"
        onSeekRequested: ms => row.seekAction(ms)
    }

    Text {
        id: totalLabel
        objectName: "durationLabel"
        x: row.width - width
        anchors.verticalCenter: parent.verticalCenter
        text: progress.durationLabel
        textFormat: Text.PlainText
        font: AppTextStyles.fahrasTabLabel(row.timeColor, 800, 10).font
        color: row.timeColor
    }
    Text {
        id: positionLabel
        objectName: "positionLabel"
        x: 0
        anchors.verticalCenter: parent.verticalCenter
        text: progress.positionLabel
        textFormat: Text.PlainText
        font: AppTextStyles.fahrasTabLabel(row.timeColor, 800, 10).font
        color: row.timeColor
    }
    Slider {
        id: slider
        x: positionLabel.width + 8
        width: Math.max(0, row.width - positionLabel.width - totalLabel.width - 16)
        anchors.verticalCenter: parent.verticalCenter
        height: 24
        padding: 0
        from: 0
        to: progress.sliderTo
        enabled: progress.scrubbable
        LayoutMirroring.enabled: true
        onMoved: progress.dragTo(value)
        onPressedChanged: pressed ? progress.dragTo(value) : progress.endDrag(value)

        background: Rectangle {
            x: slider.leftPadding
            y: (slider.height - height) / 2
            width: slider.availableWidth
            height: 5
            radius: 2.5
            color: row.trackColor
            Rectangle {
                // The played part runs from the start, the right side.
                x: slider.visualPosition * parent.width
                width: parent.width - x
                height: parent.height
                radius: parent.radius
                color: AppColors.accent
                opacity: slider.enabled ? 1 : 0.45
            }
        }
        handle: Rectangle {
            x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
            y: (slider.height - height) / 2
            width: 12
            height: 12
            radius: 6
            color: AppColors.accent
            visible: slider.enabled
        }
    }
    Binding { target: slider; property: "value"; value: progress.sliderValue }
}
