import QtQuick
import Qirfa.Theme
import Qirfa.Numerals

// Stand-in for the ayah action tray: a plain card at the selection's anchor with the ayah's
// label, its line of text and a button for each action it is given; while a word is
// selected, the word's card sits behind it.
Item {
    id: tray

    required property var selection
    required property var actions
    property string surahName: ""
    // Each action: {label, run} (a function).
    property var trayActions: []

    readonly property size cardSize: Qt.size(Math.min(width - 16, 420), card.implicitHeight)
    readonly property point origin: selection.trayCardOrigin(cardSize)

    // The word's card, behind the tray card.
    Rectangle {
        objectName: "wordCard"
        visible: tray.selection.selectedWordText !== ""
        x: card.x + 18
        y: tray.selection.anchorLow ? card.y - height + 10 : card.y + card.height - 10
        width: card.width - 36
        height: wordText.implicitHeight + 28
        radius: 12
        color: AppColors.surface
        border.color: AppColors.border
        Text {
            id: wordText
            anchors { left: parent.left; right: parent.right; margins: 14
                top: tray.selection.anchorLow ? parent.top : undefined
                bottom: tray.selection.anchorLow ? undefined : parent.bottom
                topMargin: 8; bottomMargin: 8 }
            horizontalAlignment: Text.AlignHCenter
            text: tray.selection.selectedWordText
            textFormat: Text.PlainText
            font: AppTextStyles.quranText(22).font
            color: AppColors.textPrimary
        }
    }

    Rectangle {
        id: card
        objectName: "trayCard"
        x: tray.origin.x
        y: tray.origin.y
        width: tray.cardSize.width
        implicitHeight: column.implicitHeight + 24
        height: implicitHeight
        radius: 16
        color: AppColors.card
        border.color: AppColors.border

        Column {
            id: column
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 12 }
            spacing: 8
            LayoutMirroring.enabled: true
            LayoutMirroring.childrenInherit: true

            Text {
                width: parent.width
                text: Numerals.format("سورة " + tray.surahName + " · الآية " + tray.selection.ayah)
                textFormat: Text.PlainText
                font: AppTextStyles.bookText(15, 1.4).font
                color: AppColors.textSecondary
            }
            Text {
                objectName: "ayahLine"
                width: parent.width
                text: tray.selection.ayahText
                textFormat: Text.PlainText
                elide: Text.ElideLeft
                maximumLineCount: 1
                font: AppTextStyles.quranText(20).font
                color: AppColors.textPrimary
            }
            Flow {
                width: parent.width
                spacing: 6
                Repeater {
                    model: tray.trayActions
                    Rectangle {
                        required property var modelData
                        width: label.implicitWidth + 20
                        height: 32
                        radius: 16
                        color: press.pressed ? AppColors.accentFill : AppColors.surface
                        border.color: AppColors.border
                        Text {
                            id: label
                            anchors.centerIn: parent
                            text: modelData.label
                            textFormat: Text.PlainText
                            font: AppTextStyles.bookText(13, 1.3).font
                            color: AppColors.textPrimary
                        }
                        MouseArea {
                            id: press
                            anchors.fill: parent
                            onClicked: modelData.run()
                        }
                    }
                }
            }
        }
    }
}
