import QtQuick
import QtQuick.Shapes
import Qirfa.Theme
import Qirfa.Kit
import "LibraryIcons.js" as Icons

// A pack's download control, made anew from the downloads' progress: the download button, or
// while it downloads a 26-wide ring of its fraction round a small stop square, which stops it.
Item {
    id: control
    property string packId: ""
    property var progress: ({})
    property var downloadAction: null
    property var stopAction: null
    readonly property bool running: progress !== undefined && progress !== null && progress[packId] !== undefined
    readonly property real fraction: running ? progress[packId] : 0

    implicitWidth: 40
    implicitHeight: 40

    QirfaAdaptiveIconButton {
        objectName: "downloadPack"
        anchors.centerIn: parent
        visible: !control.running
        diameter: 40
        iconSize: 17
        glyph: Icons.glyph("download")
        tooltip: "تنزيل"
        pressAction: control.downloadAction
    }
    Item {
        objectName: "stopDownload"
        anchors.centerIn: parent
        visible: control.running
        width: 40
        height: 40
        Accessible.role: Accessible.Button
        Accessible.name: "إيقاف التنزيل"
        Shape {
            objectName: "downloadRing"
            anchors.centerIn: parent
            width: 26
            height: 26
            // A faint track, so the ring reads as one before the first file is in.
            ShapePath {
                strokeColor: Qt.rgba(AppColors.accent.r, AppColors.accent.g, AppColors.accent.b, 0.16)
                strokeWidth: 2.4
                fillColor: "transparent"
                PathAngleArc {
                    centerX: 13; centerY: 13
                    radiusX: 13 - 1.2; radiusY: 13 - 1.2
                    startAngle: 0
                    sweepAngle: 360
                }
            }
            ShapePath {
                strokeColor: AppColors.accent
                strokeWidth: 2.4
                fillColor: "transparent"
                capStyle: ShapePath.RoundCap
                PathAngleArc {
                    centerX: 13; centerY: 13
                    radiusX: 13 - 1.2; radiusY: 13 - 1.2
                    startAngle: -90
                    sweepAngle: 360 * Math.max(0, Math.min(1, control.fraction))
                }
            }
        }
        Rectangle {
            anchors.centerIn: parent
            width: 9
            height: 9
            radius: 1.5
            color: AppColors.accent
        }
        TapHandler {
            onTapped: if (typeof control.stopAction === "function") control.stopAction()
        }
    }
}
