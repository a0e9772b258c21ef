import QtQuick
import QtQuick.Templates as T
import Qirfa.Theme
import Qirfa.Kit

// The application's button: prominent (accent fill), gray (ink wash) or plain (accent wash);
// prominent wins over gray. The label is `text`, or a `label` component that takes the
// label colour through `labelColor`.
T.AbstractButton {
    id: button
    property var pressAction: null
    property bool prominent: false
    property bool gray: false
    property bool glassFlag: false
    property real cornerRadius: 20
    property Component label: null
    // A label colour of the caller's (a destructive action's red), else the kind's.
    property color labelTint: "transparent"

    readonly property bool dark: AppColors.isDark
    readonly property color borderColor: prominent ? "transparent"
        : KitRules.opacity(AppColors.accent, dark ? 0.34 : 0.28)
    readonly property color fillColor: prominent ? AppColors.accentFill
        : gray ? AppColors.chrome.inkWash(0.09)
        : AppColors.chrome.accentWash(dark ? 0.16 : 0.14)
    readonly property color labelColor: labelTint.a > 0 ? labelTint
        : prominent ? AppColors.onAccentFill
        : gray ? KitRules.opacity(AppTheme.current.onSurface, 0.66)
        : AppColors.accent

    leftPadding: 16
    rightPadding: 16
    topPadding: 11
    bottomPadding: 11
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: text
    onClicked: if (typeof pressAction === "function") pressAction()

    background: Rectangle {
        radius: button.cornerRadius
        color: button.fillColor
        border.width: 1
        border.color: button.borderColor
        KitRipple { radius: parent.radius; pressed: button.pressed }
        KitFocusRing { shown: button.visualFocus; ringRadius: parent.radius }
    }
    contentItem: Loader {
        sourceComponent: button.label ? button.label : textLabel
        property color labelColor: button.labelColor
    }
    Component {
        id: textLabel
        Text {
            text: button.text
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            color: button.labelColor
            font.family: AppTheme.current.labelLarge.font.family
            font.pixelSize: 14
            font.weight: 800
        }
    }
}
