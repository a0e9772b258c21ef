import QtQuick
import Qirfa.Theme
import Qirfa.Kit

// One level of the menu card: the root (every section) or an open submenu (its children under
// a back row), 6 above and below.
Column {
    id: level
    // The open submenu entry, or null for the root.
    property var openEntry: null
    property var sections: []
    signal entryTapped(var entry)
    signal backTapped()

    readonly property var shownSections: openEntry ? [{ title: "", items: openEntry.children }] : sections

    topPadding: 6
    bottomPadding: 6

    Item {
        id: backRow
        objectName: "menu-back-row"
        visible: level.openEntry !== null
        width: level.width
        height: visible ? 46 : 0
        Accessible.role: Accessible.Button
        Accessible.name: level.openEntry ? level.openEntry.title : ""
        Accessible.onPressAction: level.backTapped()
        FaIcon {
            id: backChevron
            anchors.left: parent.left
            anchors.leftMargin: 18
            anchors.verticalCenter: parent.verticalCenter
            glyph: 0xF054
            size: 12
            color: AppColors.textSecondary
        }
        Text {
            objectName: "menu-back-title"
            anchors.left: backChevron.right
            anchors.leftMargin: 12
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            text: level.openEntry ? level.openEntry.title : ""
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            elide: Text.ElideRight
            color: AppColors.textPrimary
            font.family: AppTheme.current.font.family
            font.pixelSize: 15
            font.weight: Font.Black
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: level.backTapped()
        }
    }
    Rectangle {
        visible: level.openEntry !== null
        width: level.width
        height: 1
        color: KitRules.opacity(AppColors.border, 0.55)
    }
    Repeater {
        model: level.shownSections
        delegate: Column {
            id: section
            required property var modelData
            required property int index
            width: level.width
            Item {
                visible: section.index > 0
                width: parent.width
                height: 9
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width
                    height: 1
                    color: KitRules.opacity(AppColors.border, 0.55)
                }
            }
            Text {
                visible: (section.modelData.title || "") !== ""
                width: parent.width
                leftPadding: 16
                rightPadding: 16
                topPadding: 6
                bottomPadding: 2
                text: section.modelData.title || ""
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                color: AppColors.textSecondary
                font.family: AppTheme.current.font.family
                font.pixelSize: 11
                font.weight: Font.Bold
                font.letterSpacing: 0.6
                lineHeightMode: Text.FixedHeight
                lineHeight: 16
            }
            Repeater {
                model: section.modelData.items
                delegate: ReaderMenuRow {
                    required property var modelData
                    entry: modelData
                    onChosen: level.entryTapped(modelData)
                }
            }
        }
    }
}
