import QtQuick
import Qirfa.Theme
import Qirfa.Kit

// The phone layout's bottom bar: the five destinations from the left (settings to mushaf,
// whatever the language's direction), the selected one in the accent; a tap reports its
// position. Its content is `contentHeight` tall above the window's bottom view padding.
Rectangle {
    id: bar

    property var items: []
    property int selectedPosition: 0
    property real contentHeight: 50
    signal selected(int position)

    objectName: "shell-bottom-bar"
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    Rectangle {
        width: parent.width
        height: 1
        color: AppColors.border
    }

    Row {
        width: parent.width
        height: bar.contentHeight

        Repeater {
            model: bar.items
            delegate: Item {
                id: cell
                required property var modelData
                required property int index
                readonly property bool current: index === bar.selectedPosition
                readonly property color ink: current ? AppColors.accent : AppColors.textSecondary

                objectName: "shell-bar-item-" + index
                width: bar.width / Math.max(1, bar.items.length)
                height: parent.height
                Accessible.role: Accessible.Button
                Accessible.name: modelData.label
                Accessible.selected: current
                Accessible.onPressAction: bar.selected(index)

                Column {
                    anchors.centerIn: parent
                    spacing: 3

                    FaIcon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        glyph: cell.modelData.glyph
                        regular: cell.modelData.regular
                        size: 19
                        color: cell.ink
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: Math.min(implicitWidth, cell.width - 8)
                        text: cell.modelData.label
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignHCenter
                        elide: Text.ElideRight
                        color: cell.ink
                        font.family: AppTheme.current.font.family
                        font.pixelSize: 11
                        font.weight: cell.current ? 700 : 500
                        Accessible.ignored: true
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: bar.selected(cell.index)
                }
            }
        }
    }
}
