import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.FamilyApps

// One product in the settings' family-apps card: icon, name with its badge, tagline and the
// chevron; the whole row opens the product page.
Item {
    id: row

    required property var app
    property bool dividerAbove: false

    objectName: "family-row-" + app.id
    width: parent ? parent.width : 0
    height: Math.max(66, texts.implicitHeight + 22)

    Rectangle {
        visible: row.dividerAbove
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 74
        height: 0.6
        // Drawn with coverage: a bare 0.6 line vanishes where it falls between pixel centres.
        antialiasing: true
        color: AppColors.border
    }

    FamilyAppIcon {
        id: icon
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        size: 44
        source: row.app.iconSource
    }

    Column {
        id: texts
        anchors.left: icon.right
        anchors.leftMargin: 14
        anchors.right: chevron.left
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        Row {
            width: parent.width
            spacing: 8
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: row.app.name
                textFormat: Text.PlainText
                color: AppColors.textPrimary
                font.family: AppTheme.current.font.family
                font.pixelSize: 16
                font.weight: 600
                lineHeightMode: Text.FixedHeight
                lineHeight: 21.6
            }
            FamilyBadge {
                objectName: "family-row-badge"
                anchors.verticalCenter: parent.verticalCenter
                visible: row.app.isThisSystem || row.app.beta
                text: row.app.isThisSystem ? "هذا التطبيق" : "تجريبي"
                accent: !row.app.isThisSystem
            }
        }
        Text {
            width: parent.width
            text: row.app.tagline
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            color: AppColors.textSecondary
            font.family: AppTheme.current.font.family
            font.pixelSize: 13
            lineHeightMode: Text.FixedHeight
            lineHeight: 19.5
        }
    }

    FaIcon {
        id: chevron
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        glyph: 0xF053
        size: 12
        color: AppColors.textMuted
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: FamilyAppActions.openFamilyApp(row, row.app.id)
    }
}
