import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Badges

// One row of the settings: the icon, the title (with a "new" tag when the row announces a
// feature), the value line, the subtitle and chips, then the trailing control. A row with a
// tap action is one tap target; a tap first marks the row's new feature opened.
Item {
    id: tile

    property int glyph: 0
    property bool regularGlyph: false
    property string islamicon: ""
    property string title
    property string subtitle: ""
    property string valueLine: ""
    property string newFeatureId: ""
    property Component trailing: null
    property var tapAction: null
    property bool dividerAbove: false
    // The row takes taps (false: inert, as a disabled switch row).
    property bool tappable: tapAction !== null
    // Whether a tap marks the new feature opened here (false when the action does it).
    property bool marksFeature: true
    default property alias chips: chipHolder.data

    width: parent ? parent.width : 0
    implicitHeight: Math.max(58, textColumn.height + 24)
    height: implicitHeight

    function tap() {
        if (!tile.tappable || !tile.tapAction)
            return
        if (tile.marksFeature && tile.newFeatureId.length > 0) {
            NewBadges.registerAppFeatures()
            NewBadges.markOpened(tile.newFeatureId)
        }
        tile.tapAction()
    }

    Rectangle {
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 64
        height: 0.6
        visible: tile.dividerAbove
        color: AppColors.border
    }

    MouseArea {
        id: press
        anchors.fill: parent
        enabled: tile.tappable
        cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: tile.tap()
    }
    KitRipple {
        anchors.fill: parent
        pressed: press.pressed
    }

    RowIcon {
        id: icon
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        glyph: tile.glyph
        regular: tile.regularGlyph
        islamicon: tile.islamicon
    }

    Column {
        id: textColumn
        anchors.left: icon.right
        anchors.leftMargin: 14
        anchors.right: trailingHolder.visible ? trailingHolder.left : parent.right
        anchors.rightMargin: trailingHolder.visible ? 12 : 16
        anchors.verticalCenter: parent.verticalCenter

        Flow {
            width: parent.width
            spacing: 8
            Text {
                id: titleText
                width: Math.min(implicitWidth, textColumn.width - (tag.showing ? tag.width + 8 : 0))
                text: tile.title
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignLeft
                color: AppColors.textPrimary
                font.family: AppTheme.current.font.family
                font.pixelSize: 15
                font.weight: 600
            }
            NewTag {
                id: tag
                feature: tile.newFeatureId
            }
        }
        Item { width: 1; height: 2; visible: value.visible }
        Text {
            id: value
            width: parent.width
            visible: tile.valueLine.length > 0
            text: tile.valueLine
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignLeft
            color: AppColors.accent
            font.family: AppTheme.current.font.family
            font.pixelSize: 14
            font.weight: 600
            lineHeightMode: Text.FixedHeight
            lineHeight: 20
        }
        Item { width: 1; height: 3; visible: sub.visible }
        Text {
            id: sub
            objectName: "subtitle"
            width: parent.width
            visible: tile.subtitle.length > 0
            text: tile.subtitle
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignLeft
            color: AppColors.textSecondary
            font.family: AppTheme.current.font.family
            font.pixelSize: 13
            lineHeightMode: Text.FixedHeight
            lineHeight: 18
        }
        Item { width: 1; height: 10; visible: chipHolder.children.length > 0 }
        Flow {
            id: chipHolder
            width: parent.width
            spacing: 6
            visible: children.length > 0
        }
    }

    Loader {
        id: trailingHolder
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        active: tile.trailing !== null
        visible: active
        sourceComponent: tile.trailing
    }
}
