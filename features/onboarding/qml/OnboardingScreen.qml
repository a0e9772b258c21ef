import QtQuick
import Qirfa.Theme
import Qirfa.Onboarding
import Qirfa.QuranShell

// The first-run introduction: a top bar (step counter, title, skip), the steps one at a
// time (pages change only through the forward button) and, on narrow windows, a footer
// with the forward button. Completion opens the shell as the only route.
Rectangle {
    id: root

    readonly property alias model: screenState
    readonly property Item pager: pager

    color: AppColors.background
    LayoutMirroring.enabled: !screenState.english
    LayoutMirroring.childrenInherit: true

    OnboardingScreenState {
        id: screenState
        onPageRequested: index => handlePage(index)
        onCompleted: ShellNavigation.openAsOnly("/")
        function handlePage(index) { screenState.handlePageChanged(index) }
    }
    Component.onDestruction: screenState.leave()

    Component {
        id: forwardButton
        OnboardingButton {
            objectName: "onboarding-forward"
            tone: "primary"
            label: screenState.lastStep ? screenState.texts.start : screenState.texts.next
            trailingGlyph: screenState.english ? 0xF061 : 0xF060
            actionEnabled: screenState.canContinue
            loading: screenState.busy
            onClicked: screenState.next()
        }
    }

    Item {
        id: box
        width: Math.min(root.width, 1120)
        height: root.height
        anchors.horizontalCenter: parent.horizontalCenter
        readonly property bool wide: width >= 720

        // Top bar: counter at the reading start, title in the middle, skip at the end.
        Item {
            id: topBar
            y: 16
            x: box.wide ? 48 : 24
            width: box.width - 2 * x
            height: 58

            Rectangle {
                id: counter
                anchors.verticalCenter: parent.verticalCenter
                anchors.left: parent.left
                width: 84
                height: 8
                radius: 4
                color: Qt.rgba(AppColors.textMuted.r, AppColors.textMuted.g, AppColors.textMuted.b, 0.16)
                Accessible.role: Accessible.ProgressBar
                Accessible.name: screenState.stepLabel
                Rectangle {
                    anchors.left: parent.left
                    height: parent.height
                    radius: 4
                    width: parent.width * screenState.progress
                    color: AppColors.accent
                    Behavior on width { NumberAnimation { duration: 320; easing.type: Easing.OutCubic } }
                }
            }
            Text {
                anchors.centerIn: parent
                text: screenState.texts.appTitle
                textFormat: Text.PlainText
                color: AppColors.textPrimary
                font.family: AppTheme.current.headlineSmall.font.family
                font.pixelSize: 18
                font.weight: Font.Black
            }
            Text {
                id: skip
                objectName: "onboarding-skip"
                anchors.verticalCenter: parent.verticalCenter
                anchors.right: parent.right
                visible: screenState.skipVisible
                text: screenState.texts.skip
                textFormat: Text.PlainText
                color: AppColors.textMuted
                font.family: AppTheme.current.labelLarge.font.family
                font.pixelSize: 15
                font.weight: Font.DemiBold
                padding: 8
                Accessible.role: Accessible.Button
                Accessible.name: text
                TapHandler { onTapped: screenState.skip() }
            }
        }

        // The steps, side by side off screen; the current one slides into view.
        Item {
            id: pager
            anchors.top: topBar.bottom
            anchors.topMargin: 4
            anchors.bottom: footer.visible ? footer.top : parent.bottom
            width: parent.width
            clip: true

            Repeater {
                id: pages
                model: screenState.steps
                OnboardingPage {
                    required property int index
                    required property var modelData
                    width: pager.width
                    height: pager.height
                    readonly property real offset: (index - screenState.currentIndex) * pager.width
                    x: LayoutMirroring.enabled ? -offset : offset
                    Behavior on x { NumberAnimation { id: slide; duration: 380; easing.type: Easing.OutCubic } }
                    visible: index === screenState.currentIndex || slide.running
                    step: modelData
                    stepIndex: index
                    model: screenState
                    forward: box.wide ? forwardButton : null
                    Component.onCompleted: if (index === screenState.currentIndex) startEntrance()
                    Connections {
                        target: screenState
                        function onCurrentIndexChanged() {
                            if (screenState.currentIndex === index)
                                startEntrance()
                        }
                    }
                }
            }
        }

        Item {
            id: footer
            visible: !box.wide
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 24
            x: 24
            width: parent.width - 48
            height: visible ? 56 + 8 : 0
            Loader {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 56
                sourceComponent: forwardButton
            }
        }
    }
}
