import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Onboarding

// The location step's controls: "Locate me" and "Choose myself" side by side, or once there
// is an outcome a result chip; under them a status line while detecting and after a failure.
Column {
    id: root

    property OnboardingScreenState model
    readonly property int permission: model ? model.permission : OnboardingScreenState.Idle
    readonly property bool settled: permission === OnboardingScreenState.Granted || permission === OnboardingScreenState.Skipped
    readonly property bool detecting: permission === OnboardingScreenState.Detecting

    spacing: 4

    Item {
        width: root.width
        height: 56

        Row {
            id: buttons
            anchors.fill: parent
            spacing: 8
            opacity: root.settled ? 0 : 1
            scale: root.settled ? 0.95 : 1
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: 260; easing.type: Easing.OutCubic } }
            Behavior on scale { NumberAnimation { duration: 260; easing.type: Easing.OutCubic } }
            OnboardingButton {
                width: (root.width - 8) * 5 / 9
                height: 56
                tone: "primary"
                label: root.model ? root.model.texts.locate : ""
                leadingGlyph: 0xF601
                loading: root.detecting
                actionEnabled: !root.detecting
                onClicked: root.model.requestLocation()
            }
            OnboardingButton {
                width: (root.width - 8) * 4 / 9
                height: 56
                tone: "secondary"
                label: root.model ? root.model.texts.choose : ""
                actionEnabled: !root.detecting
                onClicked: root.model.chooseManually()
            }
        }

        Rectangle {
            id: chip
            anchors.fill: parent
            radius: 20
            opacity: root.settled ? 1 : 0
            scale: root.settled ? 1 : 0.95
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: 260; easing.type: Easing.OutCubic } }
            Behavior on scale { NumberAnimation { duration: 260; easing.type: Easing.OutCubic } }
            readonly property bool success: root.permission === OnboardingScreenState.Granted
            readonly property color green: "#3D9970"
            readonly property color ink: success ? green : AppColors.textMuted
            color: success ? Qt.rgba(green.r, green.g, green.b, AppColors.isDark ? 0.16 : 0.10) : AppColors.chrome.inkWash(0.07)
            Row {
                anchors.centerIn: parent
                spacing: 10
                FaIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: FaFont.available
                    glyph: chip.success ? 0xF058 : 0xF017
                    regular: true
                    size: 17
                    color: chip.ink
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, root.width - 64)
                    text: root.model ? root.model.message : ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: chip.ink
                    font.family: AppTheme.current.labelLarge.font.family
                    font.pixelSize: 15
                    font.weight: Font.Bold
                }
            }
        }
    }

    Row {
        visible: root.detecting || root.permission === OnboardingScreenState.Denied
            || root.permission === OnboardingScreenState.Disabled
        spacing: 6
        topPadding: 4
        readonly property color ink: Qt.rgba(AppColors.textPrimary.r, AppColors.textPrimary.g, AppColors.textPrimary.b, 0.52)
        FaIcon {
            anchors.verticalCenter: parent.verticalCenter
            visible: FaFont.available
            glyph: root.detecting ? 0xF110 : 0xF06A
            size: 12
            color: parent.ink
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, root.width - 20)
            text: root.model ? root.model.message : ""
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            color: parent.ink
            font.family: AppTheme.current.bodyMedium.font.family
            font.pixelSize: 13
        }
    }
}
