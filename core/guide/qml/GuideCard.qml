import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Numerals
import Qirfa.Guide

// The step's card: the glyph, the progress and the skip action; the title and the text;
// the main button and "السابق". Right to left; texts are plain text in the interface family.
Item {
    id: card
    required property GuideOverlay overlay
    readonly property bool dark: AppColors.isDark
    readonly property string family: AppTheme.current.labelLarge.font.family
    height: column.implicitHeight + 28
    LayoutMirroring.childrenInherit: true

    // Presses on the card stay on the card.
    MouseArea { anchors.fill: parent; acceptedButtons: Qt.AllButtons }

    SoftShadow {
        anchors.fill: parent
        anchors.margins: -60
        shapeMargin: 60
        radius: 22
        outsideOnly: true
        layers: [{ color: Qt.rgba(0, 0, 0, card.dark ? 0.45 : 0.22), blur: 30, dx: 0, dy: 14 }]
    }
    Rectangle {
        anchors.fill: parent
        radius: 22
        color: AppColors.surface
        border.width: 1
        border.color: AppColors.border
    }

    Column {
        id: column
        LayoutMirroring.enabled: true
        x: 18
        y: 14
        width: card.width - 36

        Row {
            id: header
            width: parent.width
            spacing: 10
            Rectangle {
                width: 30; height: 30; radius: 15
                color: Qt.rgba(AppColors.accent.r, AppColors.accent.g, AppColors.accent.b, card.dark ? 0.22 : 0.14)
                FaIcon {
                    anchors.centerIn: parent
                    glyph: card.overlay.iconGlyph
                    regular: card.overlay.iconRegular
                    size: 13
                    color: AppColors.accent
                }
            }
            Row {
                id: progress
                objectName: "guideProgress"
                width: header.width - 40 - (skip.visible ? skip.width + 10 : 0)
                height: 30
                spacing: 10
                Text {
                    id: progressText
                    objectName: "guideProgressText"
                    anchors.verticalCenter: parent.verticalCenter
                    text: Numerals.format(card.overlay.index + 1) + " من " + Numerals.format(card.overlay.count)
                    textFormat: Text.PlainText
                    font.family: card.family
                    font.pixelSize: 12
                    font.weight: 700
                    lineHeight: 1.4
                    color: AppColors.textMuted
                }
                Rectangle {
                    id: bar
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.max(0, progress.width - progressText.width - 10)
                    height: 4
                    radius: 4
                    color: Qt.rgba(AppColors.accent.r, AppColors.accent.g, AppColors.accent.b, 0.16)
                    Rectangle {
                        objectName: "guideProgressFill"
                        // From the start side, the right.
                        anchors.right: parent.right
                        height: parent.height
                        radius: 4
                        width: card.overlay.count > 0 ? parent.width * (card.overlay.index + 1) / card.overlay.count : 0
                        color: AppColors.accent
                    }
                }
            }
            GuideTextAction {
                id: skip
                objectName: "guideSkip"
                visible: !card.overlay.last
                outlined: true
                label: "تخطّي الجولة"
                family: card.family
                onTapped: card.overlay.skip()
            }
        }
        Item { width: 1; height: 12 }
        Text {
            objectName: "guideTitle"
            width: parent.width
            // Right to left even when the text opens with a Latin word ("Ctrl F …").
            text: "\u200F" + card.overlay.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.family: card.family
            font.pixelSize: 17
            font.weight: 800
            lineHeight: 1.5
            color: AppColors.textPrimary
            horizontalAlignment: Text.AlignRight
        }
        Item { width: 1; height: 6 }
        Text {
            objectName: "guideBody"
            width: parent.width
            text: "\u200F" + card.overlay.body
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.family: card.family
            font.pixelSize: 14
            font.weight: 400
            lineHeight: 1.65
            color: AppColors.textSecondary
            horizontalAlignment: Text.AlignRight
        }
        Item { width: 1; height: 14 }
        Row {
            width: parent.width
            spacing: 10
            Rectangle {
                id: primary
                objectName: "guidePrimary"
                property string label: card.overlay.primaryLabel
                width: parent.width - (backAction.visible ? backAction.width + 10 : 0)
                height: primaryText.implicitHeight + 22
                radius: height / 2
                color: AppColors.accentFill
                Text {
                    id: primaryText
                    anchors.centerIn: parent
                    text: primary.label
                    textFormat: Text.PlainText
                    font.family: card.family
                    font.pixelSize: 14
                    font.weight: 800
                    color: AppColors.onAccentFill
                }
                KitRipple { radius: parent.radius; pressed: primaryArea.pressed }
                MouseArea { id: primaryArea; anchors.fill: parent; onClicked: card.overlay.next() }
            }
            GuideTextAction {
                id: backAction
                objectName: "guideBack"
                anchors.verticalCenter: primary.verticalCenter
                visible: card.overlay.index > 0
                label: "السابق"
                family: card.family
                onTapped: card.overlay.back()
            }
        }
    }
}
