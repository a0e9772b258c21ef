import QtQuick
import QtQuick.Window
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Numerals
import Qirfa.Quran.Chrome

// The auto-scroll control row: the play toggle, the scroll glyph, the label and the speed
// stepper (the shown level is level + 1). Compact (wider than tall, not a tablet) or regular
// sizes; it keeps no state: the reader owns running and level.
Item {
    id: row
    property bool dark: AppColors.isDark
    property bool running: false
    property int level: 0
    property var toggleAction: null
    property var slowerAction: null
    property var fasterAction: null
    property real windowWidth: Window.window ? Window.window.width : width
    property real windowHeight: Window.window ? Window.window.height : height

    readonly property bool compact: AppBreakpoints.isCompactLandscape(windowWidth, windowHeight)
    readonly property int shownLevel: ReaderBarRules.clampLevel(level)
    readonly property color accent: AppColors.accent

    implicitHeight: compact ? 36 : 40
    implicitWidth: content.implicitWidth + 2 * (compact ? 5 : 12)
    Accessible.role: Accessible.Grouping
    Accessible.name: ReaderBarRules.autoScrollAccessibleName(running)

    component StepButton: Item {
        id: step
        property int glyph: 0
        property string label: ""
        property bool stepEnabled: true
        property var callback: null
        width: row.compact ? 24 : 28
        height: width
        Accessible.role: Accessible.Button
        Accessible.name: label
        Accessible.onPressAction: stepArea.run()
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: step.stepEnabled ? Qt.alpha(row.accent, row.dark ? 0.16 : 0.1)
                                    : (row.dark ? Qt.rgba(1, 1, 1, 0.04) : Qt.rgba(0, 0, 0, 0.03))
        }
        FaIcon {
            anchors.centerIn: parent
            glyph: step.glyph
            size: row.compact ? 9 : 10
            color: step.stepEnabled ? row.accent : Qt.alpha(AppColors.textMuted, 0.55)
        }
        MouseArea {
            id: stepArea
            anchors.fill: parent
            cursorShape: step.stepEnabled ? Qt.PointingHandCursor : Qt.ArrowCursor
            function run() {
                if (!step.stepEnabled)
                    return
                ReaderChromeLayout.selectionClick()
                if (typeof step.callback === "function")
                    step.callback()
            }
            onClicked: run()
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: row.compact ? 10 : 12
        color: AppColors.surface
        border.width: 1
        border.color: AppColors.border
    }
    Row {
        id: content
        anchors.fill: parent
        anchors.leftMargin: row.compact ? 5 : 12
        anchors.rightMargin: row.compact ? 5 : 12
        layoutDirection: Qt.RightToLeft
        spacing: 0

        Item {
            id: toggle
            objectName: "playToggle"
            readonly property real side: row.compact ? 26 : 32
            width: side
            height: parent.height
            Accessible.role: Accessible.Button
            Accessible.name: ReaderBarRules.autoScrollAccessibleName(row.running)
            Accessible.onPressAction: toggleArea.clicked(null)
            Rectangle {
                anchors.centerIn: parent
                width: toggle.side
                height: toggle.side
                radius: width / 2
                color: row.running ? row.accent : Qt.alpha(row.accent, 0.1)
            }
            FaIcon {
                anchors.centerIn: parent
                glyph: row.running ? Fa.pause : Fa.play
                size: row.compact ? 10 : 12
                color: row.running ? AppColors.onAccentFill : Qt.alpha(row.accent, 0.92)
            }
            MouseArea {
                id: toggleArea
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: {
                    ReaderBarRules.lightImpact()
                    if (typeof row.toggleAction === "function")
                        row.toggleAction()
                }
            }
        }
        Item { width: row.compact ? 6 : 8; height: 1 }
        FaIcon {
            objectName: "scrollGlyph"
            anchors.verticalCenter: parent.verticalCenter
            glyph: 0xE4B8
            size: row.compact ? 12 : 13
            color: row.running ? row.accent : Qt.alpha(AppColors.textSecondary, 0.82)
        }
        Item { width: row.compact ? 4 : 6; height: 1 }
        Text {
            id: label
            objectName: "label"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, content.width - toggle.width - stepper.width
                               - (row.compact ? 6 + 12 + 4 + 4 : 8 + 13 + 6 + 6))
            text: ReaderBarRules.autoScrollLabel(row.running)
            textFormat: Text.PlainText
            font: ReaderChromeLayout.font(row.compact ? 11.5 : 12.5, 800)
            lineHeight: 1.1
            color: row.running ? row.accent : AppColors.textPrimary
            horizontalAlignment: Text.AlignRight
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Item { width: row.compact ? 4 : 6; height: 1 }
        Row {
            id: stepper
            anchors.verticalCenter: parent.verticalCenter
            layoutDirection: Qt.RightToLeft
            spacing: row.compact ? 3 : 5
            StepButton {
                objectName: "slower"
                anchors.verticalCenter: parent.verticalCenter
                glyph: 0xF068
                label: "إبطاء التمرير"
                stepEnabled: row.shownLevel > 0
                callback: row.slowerAction
            }
            Text {
                objectName: "level"
                anchors.verticalCenter: parent.verticalCenter
                width: row.compact ? 16 : 20
                text: ReaderBarRules.shownLevel(row.shownLevel, NumeralsSwitch.useEastern)
                textFormat: Text.PlainText
                font: ReaderChromeLayout.font(row.compact ? 12 : 13, 900)
                color: AppColors.textPrimary
                horizontalAlignment: Text.AlignHCenter
            }
            StepButton {
                objectName: "faster"
                anchors.verticalCenter: parent.verticalCenter
                glyph: 0x2B
                label: "تسريع التمرير"
                stepEnabled: row.shownLevel < 12
                callback: row.fasterAction
            }
        }
    }
}
