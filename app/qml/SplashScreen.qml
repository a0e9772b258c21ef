import QtQuick
import Qt5Compat.GraphicalEffects
import Qirfa.App
import Qirfa.Theme

// The first route: the application's mark fading in, rising and growing for at least one
// second, while the last page read is prepared; then the shell, or onboarding on a first run.
Rectangle {
    id: root

    color: AppColors.background
    readonly property bool dark: AppColors.isDark
    readonly property alias controller: controller

    // The driver of the three animations, 0 to 1 over 700 ms.
    property real fade: 0
    property real grow: 0

    SplashController {
        id: controller
        onFirstFrame: intro.start()
    }

    ParallelAnimation {
        id: intro
        NumberAnimation {
            target: root; property: "fade"; from: 0; to: 1; duration: 700
            easing.type: Easing.BezierSpline; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1]
        }
        NumberAnimation {
            target: root; property: "grow"; from: 0; to: 1; duration: 700
            easing.type: Easing.OutCubic
        }
    }

    Column {
        id: content
        anchors.centerIn: parent
        anchors.verticalCenterOffset: 12 * (1 - root.grow)
        spacing: 0
        opacity: root.fade
        scale: 0.86 + 0.14 * root.grow

        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 120
            height: 120

            Image {
                id: icon
                anchors.fill: parent
                visible: status === Image.Ready
                source: controller.iconSource
                sourceSize: Qt.size(240, 240)
                fillMode: Image.PreserveAspectCrop
                smooth: true
                // The rounding is a shader effect, which the software renderer lacks: there the
                // icon keeps its square corners rather than vanish.
                layer.enabled: visible && GraphicsInfo.api !== GraphicsInfo.Software
                layer.smooth: true
                layer.effect: OpacityMask {
                    maskSource: Rectangle {
                        width: icon.width
                        height: icon.height
                        radius: 24
                    }
                }
            }
            // Without the icon asset: the mark drawn in the palette's accent.
            Rectangle {
                anchors.fill: parent
                visible: icon.status !== Image.Ready
                radius: 24
                color: AppColors.accentFill
                IslamiconView {
                    anchors.centerIn: parent
                    width: 72
                    height: 72
                    size: 72
                    icon: "rubElHizb"
                    color: AppColors.onAccentFill
                }
            }
        }
        Item { width: 1; height: 24 }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "مصحف الصدفية"
            textFormat: Text.PlainText
            color: root.dark ? "white" : "black"
            font.family: AppTheme.current.font.family
            font.pixelSize: 28
            font.weight: Font.ExtraBold
        }
        Item { width: 1; height: 8 }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "برواية قالون عن نافع"
            textFormat: Text.PlainText
            color: root.dark ? "white" : "black"
            font.family: AppTheme.current.font.family
            font.pixelSize: 14
            font.weight: Font.Normal
        }
    }
}
