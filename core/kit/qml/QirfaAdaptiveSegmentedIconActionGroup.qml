import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Kit

// A pill of icon actions laid out left to right whatever the direction; `items` are
// {glyph, action, tooltip} (and `regular` for a glyph's outlined form). The group's tooltip joins the present tooltips with "، ".
Rectangle {
    id: group
    property var items: []
    property real groupWidth: 84
    property real groupHeight: 40
    property real iconSize: 20

    readonly property string tooltip: KitRules.joinTooltips((items || []).map(i => i.tooltip || ""))
    width: groupWidth
    height: groupHeight
    radius: height / 2
    color: AppColors.chrome.inkWash(0.07)
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    HoverHandler { id: hover }
    ToolTip.visible: group.tooltip !== "" && hover.hovered
    ToolTip.text: group.tooltip
    ToolTip.delay: 500

    Row {
        anchors.fill: parent
        Repeater {
            model: group.items
            delegate: Item {
                id: share
                required property var modelData
                required property int index
                width: group.width / Math.max(1, group.items.length)
                height: group.height
                KitRipple { radius: group.radius; pressed: target.pressed }
                QirfaPlainTapTarget {
                    id: target
                    anchors.fill: parent
                    tapAction: share.modelData.action || null
                    semanticsLabel: share.modelData.tooltip || ""
                    FaIcon {
                        glyph: share.modelData.glyph
                        regular: !!share.modelData.regular
                        size: group.iconSize
                        color: AppColors.textPrimary
                    }
                }
            }
        }
    }
}
