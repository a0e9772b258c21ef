import QtQuick
import Qirfa.Theme
import Qirfa.FamilyApps

// The product page's head: the icon at 104 beside the name and tagline, then this system's
// badge, the beta badge or the primary store button; the testing note of a beta row; the
// other store buttons under their label.
Column {
    id: header

    required property FamilyAppPageState page

    width: parent ? parent.width : 0
    spacing: 0

    Row {
        width: header.width
        spacing: 16

        FamilyAppIcon {
            size: 104
            source: header.page.iconSource
        }

        Column {
            width: header.width - 104 - 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 0

            Text {
                objectName: "family-name"
                width: parent.width
                text: header.page.name
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                color: AppColors.textPrimary
                font.family: AppTheme.current.font.family
                font.pixelSize: 24
                font.weight: 800
                lineHeightMode: Text.FixedHeight
                lineHeight: 30.0
            }
            Item { width: 1; height: 4 }
            Text {
                width: parent.width
                text: header.page.tagline
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                color: AppColors.textSecondary
                font.family: AppTheme.current.font.family
                font.pixelSize: 14
                lineHeightMode: Text.FixedHeight
                lineHeight: 21.0
            }
            Item {
                width: 1
                height: 12
                visible: headBadge.visible || primaryPill.visible
            }
            FamilyBadge {
                id: headBadge
                anchors.left: parent.left
                objectName: "family-header-badge"
                visible: header.page.isThisSystem || header.page.beta
                text: header.page.isThisSystem ? "هذا التطبيق" : "تجريبي"
                accent: !header.page.isThisSystem
            }
            FamilyStorePill {
                id: primaryPill
                anchors.left: parent.left
                visible: !headBadge.visible && header.page.primaryLink.store !== undefined
                primary: true
                link: header.page.primaryLink
                open: () => header.page.openPrimary()
            }
        }
    }

    Item { width: 1; height: 16; visible: header.page.beta }
    Text {
        objectName: "family-beta-note"
        visible: header.page.beta
        width: header.width
        text: "قيد التجربة، ويُتاح للجميع قريبًا بإذن الله."
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
        color: AppColors.textSecondary
        font.family: AppTheme.current.font.family
        font.pixelSize: 14
        lineHeightMode: Text.FixedHeight
        lineHeight: 21.0
    }

    Item { width: 1; height: 18; visible: otherLinks.visible }
    Column {
        id: otherLinks
        objectName: "family-other-links"
        visible: header.page.otherLinks.length > 0
        width: header.width
        spacing: 8
        Text {
            objectName: "family-other-links-label"
            width: parent.width
            horizontalAlignment: Text.AlignLeft
            text: header.page.otherLinksLabel
            textFormat: Text.PlainText
            color: AppColors.textSecondary
            font.family: AppTheme.current.font.family
            font.pixelSize: 13
            font.weight: 700
            lineHeightMode: Text.FixedHeight
            lineHeight: 16.9
        }
        Flow {
            width: parent.width
            spacing: 8
            Repeater {
                model: header.page.otherLinks
                FamilyStorePill {
                    required property var modelData
                    required property int index
                    link: modelData
                    open: () => header.page.openOther(index)
                }
            }
        }
    }
}
