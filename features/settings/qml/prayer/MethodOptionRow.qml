import QtQuick
import Qirfa.Theme
import Qirfa.Kit

// One calculation method of the picker: its label over its description, a check when chosen.
Item {
    id: row

    property var option: ({})
    property var tapAction: null
    readonly property bool selected: !!option.selected

    objectName: "method-row-" + (option.id || "")
    implicitHeight: texts.height + 22
    height: implicitHeight

    MouseArea {
        id: press
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: if (row.tapAction) row.tapAction()
    }
    KitRipple { anchors.fill: parent; pressed: press.pressed }

    Column {
        id: texts
        x: 24
        y: 11
        width: row.width - 48 - 18 - 12
        spacing: 2
        Text {
            width: parent.width
            text: row.option.label || ""
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignLeft
            color: row.selected ? AppColors.accent : AppColors.textPrimary
            font.family: AppTheme.current.font.family
            font.pixelSize: 15
            font.weight: row.selected ? 700 : 600
        }
        Text {
            objectName: "description"
            width: parent.width
            text: row.option.description || ""
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignLeft
            color: AppColors.textSecondary
            font.family: AppTheme.current.font.family
            font.pixelSize: 13
            lineHeightMode: Text.FixedHeight
            lineHeight: 18
        }
    }
    Item {
        anchors.right: parent.right
        anchors.rightMargin: 24
        anchors.verticalCenter: parent.verticalCenter
        width: 18
        height: 18
        FaIcon {
            objectName: "check"
            anchors.centerIn: parent
            visible: row.selected
            glyph: 0xF058
            size: 17
            color: AppColors.accent
        }
    }
}
