import QtQuick
import Qirfa.Theme
import Qirfa.Kit

// A row of a card: a label and its value at the far edge, or a link row (its label in the
// primary colour and a chevron) that is one tap target.
Item {
    id: row

    property string label
    property string value
    property var action: null
    property bool present: true
    property bool dividerAbove: false
    readonly property bool isLink: typeof action === "function"

    visible: present
    onPresentChanged: if (parent && parent.arrange) parent.arrange()
    width: parent ? parent.width : 0
    height: present ? Math.max(48, Math.max(labelText.implicitHeight, valueText.implicitHeight) + 22) : 0

    Rectangle {
        visible: row.dividerAbove
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 16
        height: 0.6
        // Drawn with coverage: a bare 0.6 line vanishes where it falls between pixel centres.
        antialiasing: true
        color: AppColors.border
    }

    Text {
        id: labelText
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        text: row.label
        textFormat: Text.PlainText
        color: row.isLink ? AppColors.textPrimary : AppColors.textSecondary
        font.family: AppTheme.current.font.family
        font.pixelSize: 14
        font.weight: row.isLink ? 600 : 500
    }
    Text {
        id: valueText
        anchors.left: labelText.right
        anchors.leftMargin: 16
        anchors.right: chevron.visible ? chevron.left : parent.right
        anchors.rightMargin: chevron.visible ? 10 : 16
        anchors.verticalCenter: parent.verticalCenter
        text: row.value
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        // At the far end: the card's left edge on the right-to-left product page.
        horizontalAlignment: Text.AlignRight
        color: AppColors.textPrimary
        font.family: AppTheme.current.font.family
        font.pixelSize: 14
        font.weight: 600
    }
    FaIcon {
        id: chevron
        visible: row.isLink
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        glyph: 0xF053
        size: 12
        color: AppColors.textMuted
    }
    MouseArea {
        anchors.fill: parent
        enabled: row.isLink
        cursorShape: Qt.PointingHandCursor
        onClicked: row.action()
    }
}
