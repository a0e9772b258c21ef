import QtQuick
import Qirfa.Theme
import Qirfa.Kit

// The browse screen's header row: back (the given action, else closing the screen), the
// feature's glyph on a square of its colour at 12 %, the title and the subtitle under it (in
// the feature's colour when `toneSubtitle`), then whatever `trailing` holds.
Item {
    id: header
    property int glyph: 0
    property bool regular: false
    property color tone: AppColors.accent
    property string title
    property string subtitle
    property bool toneSubtitle: false
    property var backAction: null
    default property alias trailing: trail.data

    implicitHeight: 78
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    GlassBackButton {
        id: back
        objectName: "browseBack"
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        size: 38
        solid: true
        backAction: header.backAction
    }
    Rectangle {
        id: badge
        anchors.left: back.right
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: 40
        height: 40
        radius: 12
        color: Qt.alpha(header.tone, 0.12)
        FaIcon {
            anchors.centerIn: parent
            glyph: header.glyph
            regular: header.regular
            size: 18
            color: header.tone
        }
    }
    Column {
        anchors.left: badge.right
        anchors.leftMargin: 12
        anchors.right: trail.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            objectName: "browseTitle"
            width: parent.width
            text: header.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
            color: AppColors.textPrimary
            font.family: AppTheme.current.font.family
            font.pixelSize: 19
            font.weight: Font.Bold
        }
        Text {
            objectName: "browseSubtitle"
            width: parent.width
            visible: text !== ""
            text: header.subtitle
            textFormat: Text.PlainText
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
            color: header.toneSubtitle ? header.tone : AppColors.textSecondary
            font.family: AppTheme.current.font.family
            font.pixelSize: 12
        }
    }
    Row {
        id: trail
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
    }
}
