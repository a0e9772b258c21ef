import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Onboarding

// A step's preview: a phone frame, or a tablet frame on large windows, sized by
// OnboardingLayout, holding a drawn picture of what the step presents.
Item {
    id: root

    // The pictures are of Arabic pages: laid out right to left whatever the language.
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    property var step: ({})
    property int stepIndex: 0
    property bool sideBySide: false
    property bool compact: false
    readonly property bool tablet: Window.window !== null && step.tabletImage !== undefined && step.tabletImage.length > 0
        && Math.min(Window.window.width, Window.window.height) >= 600
    readonly property size frame: OnboardingLayout.previewSize(width, height, tablet, sideBySide, compact)
    readonly property color ink: AppColors.textPrimary
    readonly property color accent: AppColors.accent
    readonly property color line: Qt.rgba(ink.r, ink.g, ink.b, AppColors.isDark ? 0.22 : 0.16)

    Rectangle {
        id: device
        width: root.frame.width
        height: root.frame.height
        x: (root.width - width) / 2
        y: root.sideBySide ? (root.height - height) / 2 : root.height - height
        radius: root.tablet ? 28 : 34
        color: AppColors.isDark ? Qt.lighter(AppColors.card, 1.15) : Qt.darker(AppColors.card, 1.04)
        border.width: 1
        border.color: AppColors.border

        Rectangle {
            id: screen
            anchors.fill: parent
            anchors.margins: root.tablet ? 14 : 10
            radius: device.radius - 8
            color: AppColors.card
            clip: true

            // The printed page: a gold frame around lines of text.
            Rectangle {
                id: page
                anchors.fill: parent
                anchors.margins: parent.width * 0.07
                anchors.bottomMargin: root.stepIndex === 1 ? parent.height * 0.36 : parent.width * 0.07
                visible: root.stepIndex <= 1
                color: "transparent"
                radius: 6
                border.width: 2
                border.color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.7)

                Rectangle {
                    id: header
                    anchors.top: parent.top
                    anchors.topMargin: parent.height * 0.05
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: parent.width * 0.62
                    height: Math.max(14, parent.height * 0.07)
                    radius: height / 2
                    color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.22)
                    border.width: 1
                    border.color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.6)
                }
                Column {
                    anchors.top: header.bottom
                    anchors.topMargin: parent.height * 0.05
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.margins: parent.width * 0.09
                    spacing: Math.max(6, page.height * 0.035)
                    Repeater {
                        // As many lines as the page holds.
                        model: Math.max(4, Math.floor((page.height * 0.82 - header.height)
                                                      / (Math.max(3, page.height * 0.018) + Math.max(6, page.height * 0.035))))
                        Rectangle {
                            required property int index
                            width: parent.width * (index % 4 === 3 ? 0.72 : 1)
                            anchors.right: parent.right
                            height: Math.max(3, page.height * 0.018)
                            radius: height / 2
                            color: root.stepIndex === 1 && (index === 2 || index === 3)
                                ? Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.75) : root.line
                        }
                    }
                }
            }

            // The ayah tray under the page.
            Rectangle {
                visible: root.stepIndex === 1
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: parent.width * 0.05
                height: parent.height * 0.3
                radius: 16
                color: AppColors.isDark ? Qt.lighter(AppColors.card, 1.25) : AppColors.background
                border.width: 1
                border.color: AppColors.border
                Row {
                    anchors.top: parent.top
                    anchors.topMargin: parent.height * 0.16
                    anchors.horizontalCenter: parent.horizontalCenter
                    layoutDirection: Qt.RightToLeft
                    spacing: parent.width * 0.04
                    Repeater {
                        model: 3
                        Rectangle {
                            width: screen.width * 0.22
                            height: Math.max(14, screen.height * 0.05)
                            radius: height / 2
                            color: index === 0 ? Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.35)
                                               : AppColors.chrome.inkWash(0.08)
                        }
                    }
                }
                Column {
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: parent.height * 0.16
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.margins: parent.width * 0.08
                    spacing: 8
                    Repeater {
                        model: 3
                        Rectangle {
                            required property int index
                            anchors.right: parent.right
                            width: parent.width * (index === 2 ? 0.6 : 1)
                            height: 4
                            radius: 2
                            color: root.line
                        }
                    }
                }
            }

            // Study cards, one above the other.
            Column {
                visible: root.stepIndex === 2
                anchors.fill: parent
                anchors.margins: parent.width * 0.07
                spacing: parent.height * 0.035
                Repeater {
                    model: 4
                    Rectangle {
                        required property int index
                        width: parent.width
                        height: (screen.height * 0.86 - 3 * screen.height * 0.035) / 4
                        radius: 14
                        color: index === 0 ? Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.16) : AppColors.chrome.inkWash(0.06)
                        border.width: 1
                        border.color: index === 0 ? Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.45) : "transparent"
                        Column {
                            anchors.verticalCenter: parent.verticalCenter
                            anchors.right: parent.right
                            anchors.rightMargin: parent.width * 0.08
                            width: parent.width * 0.7
                            spacing: 8
                            Rectangle { anchors.right: parent.right; width: parent.width * 0.55; height: 6; radius: 3; color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.4) }
                            Rectangle { anchors.right: parent.right; width: parent.width; height: 4; radius: 2; color: root.line }
                            Rectangle { anchors.right: parent.right; width: parent.width * 0.8; height: 4; radius: 2; color: root.line }
                        }
                    }
                }
            }

            // The prayer times of a city, under a pin.
            Item {
                visible: root.stepIndex === 3
                anchors.fill: parent
                Rectangle {
                    id: pin
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: parent.height * 0.1
                    width: parent.width * 0.32
                    height: width
                    radius: width / 2
                    color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.16)
                    border.width: 1
                    border.color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.5)
                    FaIcon {
                        anchors.centerIn: parent
                        glyph: 0xF3C5
                        size: parent.width * 0.4
                        color: root.accent
                    }
                    Rectangle {
                        anchors.centerIn: parent
                        visible: !FaFont.available
                        width: parent.width * 0.22
                        height: width
                        radius: width / 2
                        color: root.accent
                    }
                }
                Column {
                    anchors.top: pin.bottom
                    anchors.topMargin: parent.height * 0.07
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.margins: parent.width * 0.08
                    spacing: parent.height * 0.025
                    Repeater {
                        model: 5
                        Rectangle {
                            required property int index
                            width: parent.width
                            height: Math.max(18, screen.height * 0.075)
                            radius: 10
                            color: index === 2 ? Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.2) : AppColors.chrome.inkWash(0.06)
                            Rectangle { anchors.verticalCenter: parent.verticalCenter; anchors.right: parent.right; anchors.rightMargin: 12; width: parent.width * 0.3; height: 5; radius: 2.5; color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.35) }
                            Rectangle { anchors.verticalCenter: parent.verticalCenter; anchors.left: parent.left; anchors.leftMargin: 12; width: parent.width * 0.18; height: 5; radius: 2.5; color: index === 2 ? root.accent : root.line }
                        }
                    }
                }
            }
        }
    }
}
