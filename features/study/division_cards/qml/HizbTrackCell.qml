import QtQuick
import Qirfa.Theme

// One eighth of the hizb track: current (accent fill, 44 high), passed (a wash of the
// accent) or upcoming (card colour), 38 high otherwise; its fill, border and height move over
// 200 ms. It rises 6 into place while fading in over (260 + 45 × index) ms, at once under
// reduced motion. A tappable cell answers `tapped`.
Item {
    id: cell
    // {label, state, thumn, tappable, accessibleName}
    property var cellData: ({})
    // 0 for the hizb's start.
    property int position: 0
    property bool reducedMotion: false
    readonly property bool current: cellData.state === "current"
    readonly property bool passed: cellData.state === "passed"
    readonly property int entranceDuration: reducedMotion ? 0 : 260 + 45 * position
    property real arrival: 0
    signal tapped(int thumn)

    height: 44
    opacity: arrival
    Accessible.role: cellData.tappable ? Accessible.Button : Accessible.StaticText
    Accessible.name: cellData.accessibleName || ""
    Accessible.selected: current
    Accessible.onPressAction: if (cellData.tappable) cell.tapped(cellData.thumn)

    NumberAnimation on arrival {
        id: entrance
        from: 0
        to: 1
        duration: cell.entranceDuration
        easing.type: Easing.OutCubic
    }

    Rectangle {
        id: box
        objectName: "hizbCellBox"
        width: parent.width
        height: cell.current ? 44 : 38
        y: (cell.height - height) / 2 + (1 - cell.arrival) * 6
        radius: 10
        color: cell.current ? AppColors.accentFill : cell.passed ? AppColors.chrome.accentWash(0.22) : AppColors.card
        border.width: cell.current ? 0 : 1
        border.color: cell.passed ? AppColors.chrome.accentWash(0.4) : AppColors.border
        Behavior on height { NumberAnimation { duration: cell.reducedMotion ? 0 : 200 } }
        Behavior on color { ColorAnimation { duration: cell.reducedMotion ? 0 : 200 } }
        Behavior on border.color { ColorAnimation { duration: cell.reducedMotion ? 0 : 200 } }

        Text {
            anchors.fill: parent
            anchors.leftMargin: 3
            anchors.rightMargin: 3
            text: cell.cellData.label || ""
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 6
            maximumLineCount: 1
            color: cell.current ? AppColors.onAccentFill : cell.passed ? AppColors.textPrimary : AppColors.textSecondary
            font.family: AppTheme.current.font.family
            font.pixelSize: 12
            font.weight: cell.current ? Font.Black : Font.Bold
        }
    }
    MouseArea {
        anchors.fill: parent
        enabled: cell.cellData.tappable === true
        cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: cell.tapped(cell.cellData.thumn)
    }
}
