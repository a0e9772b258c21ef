import QtQuick
import Qirfa.Theme
import Qirfa.Kit

// "حجم الخط": minus, the scale in percent and plus on the study readers' shared ladder, and
// the switch "ضبط الأسطر". It shows what it is given and hands each change back; a button
// that cannot step further is disabled.
Column {
    id: sheet
    property string scaleText
    property bool canGrow: false
    property bool canShrink: false
    property bool justify: true
    // stepAction(steps): -1 or +1; justifyAction(on).
    property var stepAction: null
    property var justifyAction: null

    objectName: "study-text-size-sheet"
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true
    topPadding: 8
    bottomPadding: 24
    spacing: 12

    function step(steps) {
        if (typeof stepAction === "function")
            stepAction(steps)
    }

    Text {
        width: sheet.width
        text: "حجم الخط"
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        color: AppColors.chrome.textPrimary
        font.family: AppTheme.current.font.family
        font.pixelSize: 18
        font.weight: 700
    }
    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 20
        SolidChromeIconButton {
            objectName: "study-text-shrink"
            anchors.verticalCenter: parent.verticalCenter
            size: 44
            glyph: 0xF068
            opacity: sheet.canShrink ? 1 : 0.4
            pressAction: sheet.canShrink ? (() => sheet.step(-1)) : null
            Accessible.name: "تصغير"
        }
        Text {
            objectName: "study-text-scale"
            anchors.verticalCenter: parent.verticalCenter
            width: 72
            text: sheet.scaleText
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            color: AppColors.accent
            font.family: AppTheme.current.font.family
            font.pixelSize: 20
            font.weight: 700
        }
        SolidChromeIconButton {
            objectName: "study-text-grow"
            anchors.verticalCenter: parent.verticalCenter
            size: 44
            glyph: 0xF067
            opacity: sheet.canGrow ? 1 : 0.4
            pressAction: sheet.canGrow ? (() => sheet.step(1)) : null
            Accessible.name: "تكبير"
        }
    }
    Item {
        x: 20
        width: sheet.width - 40
        height: 52
        Text {
            anchors.left: parent.left
            anchors.right: justifySwitch.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: "ضبط الأسطر"
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            color: AppColors.chrome.textPrimary
            font.family: AppTheme.current.font.family
            font.pixelSize: 15
        }
        QirfaAdaptiveSwitch {
            id: justifySwitch
            objectName: "study-text-justify"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            value: sheet.justify
            onSwitched: (on) => {
                if (typeof sheet.justifyAction === "function")
                    sheet.justifyAction(on)
            }
        }
    }
}
