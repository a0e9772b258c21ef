import QtQuick
import Qirfa.Theme
import Qirfa.Kit

// The card's header bar: the back pill, the title and the close button over a bottom line.
Item {
    id: header
    property string title
    property var back: null
    property var close: null
    property var cardState: null
    implicitHeight: 52
    height: implicitHeight

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: AppColors.border
    }

    Row {
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        spacing: 10

        WordStudyPressable {
            id: backPill
            objectName: "back-pill"
            anchors.verticalCenter: parent.verticalCenter
            width: backRow.implicitWidth + 24
            height: 36
            action: header.back
            cardState: header.cardState
            Accessible.name: "رجوع"
            Rectangle {
                anchors.fill: parent
                radius: 18
                color: AppColors.accentFill
            }
            Row {
                id: backRow
                anchors.verticalCenter: parent.verticalCenter
                x: 14
                spacing: 6
                FaIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    glyph: 0xF054
                    size: 13
                    color: AppColors.onAccentFill
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "رجوع"
                    font.pixelSize: 14
                    font.weight: Font.ExtraBold
                    color: AppColors.onAccentFill
                }
            }
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - backPill.width - closeButton.width - 20
            text: header.title
            font.pixelSize: 14
            font.weight: Font.Black
            color: AppColors.textPrimary
            horizontalAlignment: Text.AlignLeft
            elide: Text.ElideRight
        }
        WordStudyRoundIcon {
            id: closeButton
            objectName: "close-button"
            anchors.verticalCenter: parent.verticalCenter
            glyph: 0xF00D
            label: "إغلاق"
            action: header.close
            cardState: header.cardState
            glyphColour: AppColors.textPrimary
            background: AppColors.chrome.inkWash(0.06)
        }
    }
}
