import QtQuick
import Qirfa.Theme
import Qirfa.Kit

// One answer to "what did you notice": a radio mark beside a title and a subtitle; the whole
// card takes the tap. Reads right to left.
Item {
    id: card
    property string title
    property string subtitle
    property bool selected: false
    property bool dark: false
    property var action: null

    implicitHeight: body.implicitHeight + 24

    Accessible.role: Accessible.RadioButton
    Accessible.name: title + "، " + subtitle
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.selected: selected
    Accessible.onPressAction: if (card.action) card.action()

    Rectangle {
        anchors.fill: parent
        radius: 16
        color: card.selected ? AppColors.chrome.accentWash(card.dark ? 0.16 : 0.1)
                             : AppColors.chrome.inkWash(card.dark ? 0.06 : 0.035)
        border.width: card.selected ? 1.5 : 0.8
        border.color: card.selected ? AppColors.accent : AppColors.border
        Behavior on color { ColorAnimation { duration: 180; easing.type: Easing.OutQuad } }
        Behavior on border.color { ColorAnimation { duration: 180; easing.type: Easing.OutQuad } }
    }
    Row {
        id: body
        x: 14
        y: 12
        width: card.width - 28
        spacing: 12
        Rectangle {
            id: radio
            anchors.verticalCenter: parent.verticalCenter
            width: 22
            height: 22
            radius: 11
            color: card.selected ? AppColors.accentFill : "transparent"
            border.width: card.selected ? 0 : 1.6
            border.color: Qt.alpha(AppColors.textPrimary, 0.28)
            Behavior on color { ColorAnimation { duration: 180 } }
            FaIcon {
                anchors.centerIn: parent
                visible: card.selected
                glyph: 0xF00C
                size: 11
                color: AppColors.onAccentFill
            }
        }
        Column {
            width: body.width - radio.width - body.spacing
            Text {
                width: parent.width
                text: card.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font.pixelSize: Math.round(14.5)
                font.weight: 800
                lineHeightMode: Text.ProportionalHeight
                lineHeight: 1.35
                color: AppColors.textPrimary
            }
            Item { width: 1; height: 2 }
            Text {
                width: parent.width
                text: card.subtitle
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font.pixelSize: Math.round(12.5)
                lineHeightMode: Text.ProportionalHeight
                lineHeight: 1.4
                color: AppColors.textSecondary
            }
        }
    }
    TapHandler {
        // The press is the card's alone, not the word card's under the sheet.
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: if (card.action) card.action()
    }
}
