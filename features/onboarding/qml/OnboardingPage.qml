import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Onboarding

// One step: its preview and its text (kicker, title, subtitle, the two learning pills and,
// on the location step, the location buttons), side by side in a wide landscape page,
// else the preview above the text. Fades and slides in when first shown.
Item {
    id: root

    property var step: ({})
    property int stepIndex: 0
    property OnboardingScreenState model
    // The forward button, given to the page when it is wide.
    property Component forward: null

    readonly property var layout: OnboardingLayout.pageOf(width, height)
    readonly property bool sideBySide: layout.sideBySide
    readonly property bool wideCompact: layout.wide && !layout.compact
    readonly property real margin: layout.margin

    property real enter: 0
    NumberAnimation on enter { id: entrance; running: false; from: 0; to: 1; duration: 620 }
    function startEntrance() { if (!entrance.running && enter === 0) entrance.start() }
    function ease(t) { return 1 - Math.pow(1 - t, 3) }
    readonly property real fade: Math.min(1, enter / 0.65)
    opacity: 1 - Math.pow(1 - fade, 2)

    // The preview cell and the text cell.
    Item {
        id: previewCell
        x: root.sideBySide ? (LayoutMirroring.enabled ? root.margin : root.width - root.margin - width) : root.margin
        y: root.sideBySide ? 0 : (root.layout.compact ? 8 : 16)
        width: root.sideBySide ? (root.width - 3 * root.margin) * 0.56 : root.width - 2 * root.margin
        height: root.sideBySide ? root.height : root.height - y - copyCell.height - (root.forward ? 24 : 0) - 16
        OnboardingPreview {
            anchors.fill: parent
            transform: Translate { y: (1 - root.ease(root.enter)) * 0.07 * previewCell.height }
            step: root.step
            stepIndex: root.stepIndex
            sideBySide: root.sideBySide
            compact: root.layout.compact
        }
    }

    Item {
        id: copyCell
        readonly property real cellWidth: root.sideBySide ? (root.width - 3 * root.margin) * 0.44
            : Math.min(root.width - 2 * root.margin, root.layout.wide ? 620 : 10000)
        x: root.sideBySide ? (LayoutMirroring.enabled ? root.width - root.margin - width : root.margin)
                           : (root.width - width) / 2
        y: root.sideBySide ? (root.height - height) / 2 : root.height - height - (root.forward ? 24 : 0)
        width: cellWidth
        height: copy.height * copy.scale + (root.forward ? forwardHolder.height + (root.sideBySide ? 24 : 20) : 0)
        transform: Translate { y: (1 - root.ease(Math.max(0, (root.enter - 0.1) / 0.9))) * 0.05 * copyCell.height }

        Column {
            id: copy
            width: root.sideBySide ? root.layout.textWidth : copyCell.cellWidth
            // Laid out at its own width and scaled down (never up) to its cell.
            scale: Math.min(1, copyCell.cellWidth / width)
            transformOrigin: LayoutMirroring.enabled ? Item.TopRight : Item.TopLeft
            x: LayoutMirroring.enabled ? copyCell.width - width : 0
            spacing: 10

            Text {
                width: parent.width
                text: root.step.kicker || ""
                textFormat: Text.PlainText
                color: AppColors.primary
                font.family: AppTheme.current.labelLarge.font.family
                font.pixelSize: root.layout.compact ? 13 : root.wideCompact ? 15 : 14
                font.weight: Font.Bold
                horizontalAlignment: root.sideBySide ? Text.AlignLeft : Text.AlignHCenter
            }
            Text {
                width: parent.width
                text: root.step.title || ""
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                maximumLineCount: root.wideCompact ? 6 : 4
                elide: Text.ElideRight
                color: AppColors.textPrimary
                font.family: AppTheme.current.headlineLarge.font.family
                font.pixelSize: root.layout.compact ? 25 : root.wideCompact ? 34 : 30
                font.weight: Font.Black
                lineHeightMode: Text.ProportionalHeight
                lineHeight: 1.1
                horizontalAlignment: root.sideBySide ? Text.AlignLeft : Text.AlignHCenter
            }
            Text {
                width: parent.width
                text: root.step.subtitle || ""
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                maximumLineCount: root.wideCompact ? 8 : 4
                elide: Text.ElideRight
                color: AppColors.textMuted
                font.family: AppTheme.current.bodyLarge.font.family
                font.pixelSize: root.layout.compact ? 14.5 : root.wideCompact ? 17 : 16
                lineHeightMode: Text.ProportionalHeight
                lineHeight: 1.1
                horizontalAlignment: root.sideBySide ? Text.AlignLeft : Text.AlignHCenter
            }
            Item { width: 1; height: 4 }
            Flow {
                id: pills
                // One line of pills is centred under centred text; more lines wrap.
                property real natural: 0
                width: Math.min(parent.width, natural)
                x: root.sideBySide ? (LayoutMirroring.enabled ? parent.width - width : 0) : (parent.width - width) / 2
                spacing: 8
                function measure() {
                    let sum = 0
                    for (let i = 0; i < pillRepeater.count; ++i) {
                        const pill = pillRepeater.itemAt(i)
                        if (pill)
                            sum += pill.width + (i > 0 ? spacing : 0)
                    }
                    natural = sum
                }
                Repeater {
                    id: pillRepeater
                    model: root.step.points || []
                    onItemAdded: pills.measure()
                    Rectangle {
                        required property int index
                        required property string modelData
                        onWidthChanged: pills.measure()
                        readonly property real pillHeight: root.layout.compact ? 34 : root.wideCompact ? 42 : 38
                        height: pillHeight
                        width: pillRow.implicitWidth + 28
                        radius: height / 2
                        color: AppColors.isDark ? Qt.rgba(1, 1, 1, 0.045) : Qt.rgba(0, 0, 0, 0.035)
                        Row {
                            id: pillRow
                            anchors.centerIn: parent
                            spacing: 8
                            FaIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                visible: FaFont.available
                                glyph: index === 0 ? root.step.icon : 0xF058
                                regular: index === 0 ? root.step.regularIcon : true
                                size: 15
                                color: AppColors.chrome.tint(AppColors.primary)
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                width: Math.min(implicitWidth, root.layout.compact ? 190 : root.wideCompact ? 320 : 246)
                                text: modelData
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                color: index === 0 ? AppColors.textPrimary : AppColors.textMuted
                                font.family: AppTheme.current.labelLarge.font.family
                                font.pixelSize: root.layout.compact ? 13 : 14
                                font.weight: Font.DemiBold
                            }
                        }
                    }
                }
            }
            Item { width: 1; height: root.step.location ? 8 : 0; visible: root.step.location === true }
            OnboardingLocationActions {
                width: parent.width
                visible: root.step.location === true
                model: root.model
            }
        }

        Item {
            id: forwardHolder
            visible: root.forward !== null
            anchors.bottom: parent.bottom
            width: parent.width
            height: 56
            Loader {
                anchors.fill: parent
                sourceComponent: root.forward
            }
        }
    }
}
