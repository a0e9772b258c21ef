import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Kit

// The onboarding's buttons: 56 high, rounded 20; a spinner while loading, else the label
// with optional leading and trailing icons. Tones: "primary" (accent fill) and "secondary"
// (ink wash); a disabled button is washed out.
Item {
    id: root

    property string label: ""
    property string tone: "primary"
    property bool loading: false
    property bool actionEnabled: true
    property int leadingGlyph: 0
    property int trailingGlyph: 0
    signal clicked()

    readonly property bool live: actionEnabled && !loading
    readonly property bool disabledLook: !actionEnabled && !loading
    readonly property color fill: disabledLook ? AppColors.chrome.inkWash(AppColors.isDark ? 0.12 : 0.10)
        : tone === "primary" ? AppColors.accentFill : AppColors.chrome.inkWash(0.07)
    readonly property color ink: disabledLook
        ? (AppColors.isDark ? Qt.rgba(AppColors.textPrimary.r, AppColors.textPrimary.g, AppColors.textPrimary.b, 0.58) : AppColors.textMuted)
        : tone === "primary" ? AppColors.onAccentFill : AppColors.textMuted

    implicitHeight: 56
    implicitWidth: content.implicitWidth + 32
    Accessible.role: Accessible.Button
    Accessible.name: label

    Rectangle {
        id: face
        anchors.fill: parent
        radius: 20
        color: root.fill
        border.width: root.tone === "primary" && !root.disabledLook ? 1 : 0
        border.color: Qt.rgba(AppColors.accent.r, AppColors.accent.g, AppColors.accent.b, 0.18)
        scale: tap.pressed && root.live ? 0.97 : 1
        Behavior on scale { NumberAnimation { duration: 110; easing.type: Easing.OutQuad } }

        BusyIndicator {
            anchors.centerIn: parent
            width: 20
            height: 20
            running: root.loading
            visible: root.loading
        }

        Row {
            id: content
            anchors.centerIn: parent
            visible: !root.loading
            spacing: 0
            FaIcon {
                anchors.verticalCenter: parent.verticalCenter
                visible: root.leadingGlyph > 0 && FaFont.available
                glyph: root.leadingGlyph
                size: 16
                color: root.ink
            }
            Item { width: root.leadingGlyph > 0 ? 8 : 0; height: 1 }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, root.width - 32 - 40)
                text: root.label
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: root.ink
                font.family: AppTheme.current.labelLarge.font.family
                font.pixelSize: 16
                font.weight: Font.Black
            }
            Item { width: root.trailingGlyph > 0 ? 10 : 0; height: 1 }
            FaIcon {
                anchors.verticalCenter: parent.verticalCenter
                visible: root.trailingGlyph > 0 && FaFont.available
                glyph: root.trailingGlyph
                size: 16
                color: root.ink
            }
        }
    }

    TapHandler {
        id: tap
        enabled: root.live
        onTapped: root.clicked()
    }
}
