import QtQuick
import QtQuick.Shapes
import Qirfa.Theme
import Qirfa.Quran.Share

// An export's progress over the whole window: a black 42 % scrim that takes every pointer
// and, centred on it, a panel in the theme's background with a turning accent ring and the
// message under it, laid out right to left.
Item {
    id: view
    objectName: "exportProgressOverlay"
    required property ExportProgressOverlay overlay
    readonly property var theme: overlay ? overlay.theme : null
    anchors.fill: parent
    z: 1000

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.42)
    }
    // Presses, wheels and hovers stop here.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        preventStealing: true
        onWheel: wheel => wheel.accepted = true
    }

    Rectangle {
        id: panel
        objectName: "exportProgressPanel"
        anchors.centerIn: parent
        LayoutMirroring.enabled: true
        LayoutMirroring.childrenInherit: true
        width: Math.min(view.width - 48, Math.max(200, message.implicitWidth + 48))
        height: column.implicitHeight + 40
        radius: 20
        color: view.theme ? view.theme.background : "white"

        Column {
            id: column
            anchors.centerIn: parent
            width: panel.width - 40
            spacing: 14

            Item {
                id: ring
                anchors.horizontalCenter: parent.horizontalCenter
                width: 36
                height: 36
                Shape {
                    anchors.fill: parent
                    ShapePath {
                        strokeColor: view.theme ? Qt.rgba(view.theme.accent.r, view.theme.accent.g, view.theme.accent.b, 0.2) : "transparent"
                        strokeWidth: 3.5
                        fillColor: "transparent"
                        PathAngleArc { centerX: 18; centerY: 18; radiusX: 15; radiusY: 15; startAngle: 0; sweepAngle: 360 }
                    }
                }
                Shape {
                    id: arc
                    anchors.fill: parent
                    ShapePath {
                        strokeColor: view.theme ? view.theme.accent : "black"
                        strokeWidth: 3.5
                        capStyle: ShapePath.RoundCap
                        fillColor: "transparent"
                        PathAngleArc { centerX: 18; centerY: 18; radiusX: 15; radiusY: 15; startAngle: -90; sweepAngle: 100 }
                    }
                    RotationAnimator on rotation {
                        from: 0
                        to: 360
                        duration: 900
                        loops: Animation.Infinite
                        running: view.visible
                    }
                }
            }

            Text {
                id: message
                objectName: "exportProgressMessage"
                width: parent.width
                text: view.overlay ? view.overlay.message : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                font: view.theme ? view.theme.labelStyle.font : Qt.font({})
                lineHeight: view.theme ? view.theme.labelStyle.lineHeight : 1
                color: view.theme ? view.theme.text : "black"
            }
        }
    }
}
