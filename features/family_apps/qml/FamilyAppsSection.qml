import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.FamilyApps

// The settings' last section: "تطبيقاتنا" with its new-feature tag over a card of the
// catalogue's rows, dividers indented 74 at the start (under the rows' text).
Column {
    id: section

    objectName: "section-family-apps"
    width: parent ? parent.width : 0
    spacing: 8

    Row {
        anchors.left: parent.left
        anchors.leftMargin: 16
        spacing: 8
        Text {
            objectName: "family-apps-title"
            anchors.verticalCenter: parent.verticalCenter
            text: "تطبيقاتنا"
            textFormat: Text.PlainText
            color: AppColors.textSecondary
            font.family: AppTheme.current.font.family
            font.pixelSize: 13
            font.weight: 700
            lineHeightMode: Text.FixedHeight
            lineHeight: 16.9
        }
        NewTag {
            objectName: "family-apps-new"
            anchors.verticalCenter: parent.verticalCenter
            feature: "settings.familyApps"
        }
    }

    GlassGroupCard {
        width: section.width
        height: rows.height
        color: AppColors.card
        cornerRadius: 18
        borderSide: ({ color: AppColors.border, width: 0.6 })

        Column {
            id: rows
            width: parent.width
            Repeater {
                model: FamilyCatalogue.rows
                FamilyAppRow {
                    required property var modelData
                    required property int index
                    app: modelData
                    dividerAbove: index > 0
                }
            }
        }
    }
}
