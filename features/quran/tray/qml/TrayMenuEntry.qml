import QtQuick
import Qirfa.Theme
import Qirfa.Quran.Shared

// One menu entry: the glyph, the title with its subtitle or a line of Quran text, and a check
// when it is the chosen one; at least 48 high, one accessible button.
Item {
    id: entry
    required property var model_
    property var onTap: null
    implicitHeight: Math.max(48, texts.implicitHeight + 16)

    Accessible.role: Accessible.Button
    Accessible.name: model_.spoken
    Accessible.checkable: model_.checked
    Accessible.checked: model_.checked
    Accessible.onPressAction: if (typeof onTap === "function") onTap()

    Rectangle {
        anchors { fill: parent; leftMargin: 6; rightMargin: 6 }
        radius: 12
        color: AppColors.textPrimary
        opacity: area.pressed ? 0.07 : 0
    }
    Row {
        anchors { fill: parent; leftMargin: 14; rightMargin: 14 }
        layoutDirection: Qt.RightToLeft
        LayoutMirroring.enabled: false
        spacing: 12
        TrayGlyphIcon {
            anchors.verticalCenter: parent.verticalCenter
            glyph: entry.model_.glyph
            color: AppColors.accent
            size: 20
            width: 20
            height: 20
        }
        Column {
            id: texts
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 32 - (check.visible ? 30 : 0)
            Text {
                width: parent.width
                text: entry.model_.title
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignRight
                font.pixelSize: 14
                font.weight: 800
                color: AppColors.textPrimary
                elide: Text.ElideLeft
            }
            Text {
                visible: text !== ""
                width: parent.width
                text: entry.model_.subtitle
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignRight
                font.pixelSize: 12
                color: AppColors.textSecondary
                wrapMode: Text.Wrap
            }
            Text {
                visible: text !== ""
                width: parent.width
                text: entry.model_.sample
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignRight
                font.family: "Amiri Quran"
                font.pixelSize: 13
                color: AppColors.textSecondary
                elide: Text.ElideLeft
                maximumLineCount: 1
            }
        }
        TrayGlyphIcon {
            id: check
            visible: entry.model_.checked
            anchors.verticalCenter: parent.verticalCenter
            glyph: TrayGlyphs.Check
            color: AppColors.primary
            size: 18
            width: 18
            height: 18
        }
    }
    MouseArea {
        id: area
        anchors.fill: parent
        onClicked: if (typeof entry.onTap === "function") entry.onTap()
    }
}
