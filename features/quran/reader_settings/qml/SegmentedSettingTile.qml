import QtQuick
import Qirfa.Theme
import Qirfa.Kit

// A settings row with a segmented control under it (the repeat count and the speed): the
// glyph in its disc, the title and subtitle, then the segments, the selected one filled with
// the accent and labelled white.
Column {
    id: tile
    property int icon: 0
    property string title
    property string subtitle
    property var labels: []
    property int selectedIndex: 0
    property real labelSize: 13
    signal chosen(int index)
    readonly property alias control: segments

    width: parent ? parent.width : 0
    topPadding: 12
    bottomPadding: 14
    spacing: 10

    Item {
        width: tile.width
        height: Math.max(38, texts.implicitHeight)
        Rectangle {
            id: disc
            anchors.left: parent.left
            anchors.leftMargin: 12
            width: 38
            height: 38
            radius: 19
            color: KitRules.opacity(AppColors.accent, 0.11)
            FaIcon { anchors.centerIn: parent; glyph: tile.icon; size: 16; color: AppColors.accent }
        }
        Column {
            id: texts
            anchors.left: disc.right
            anchors.leftMargin: 12
            anchors.right: parent.right
            anchors.rightMargin: 12
            spacing: 4
            Text {
                width: parent.width
                text: tile.title
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                elide: Text.ElideRight
                color: AppColors.textPrimary
                font.family: AppTheme.current.font.family
                font.pixelSize: 15
                font.weight: Font.Black
                lineHeightMode: Text.FixedHeight
                lineHeight: 22
            }
            Text {
                objectName: "tile-subtitle"
                width: parent.width
                text: tile.subtitle
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.WordWrap
                color: AppColors.textSecondary
                font.family: AppTheme.current.font.family
                font.pixelSize: 13
                lineHeightMode: Text.FixedHeight
                lineHeight: 19
            }
        }
    }
    QirfaAdaptiveSegmentedControl {
        id: segments
        x: 12
        width: tile.width - 24
        controlHeight: 36
        labels: tile.labels
        selectedIndex: tile.selectedIndex
        tintColor: AppColors.accent
        selectedLabelColor: "white"
        fontSize: tile.labelSize
        fontWeight: 800
        onActivated: index => tile.chosen(index)
    }
}
