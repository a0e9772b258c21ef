import QtQuick
import Qirfa.Theme
import Qirfa.Kit

// The title block of the saved-content screens: a back button at the start edge (the given
// action, else closing the topmost route) and, centred across the whole width whatever the
// button takes, the title and the subtitle under it. At least 46 high, 16 from the sides and
// the top, 8 above what follows.
Item {
    id: header
    property string title
    property string subtitle
    property var backAction: null
    readonly property alias backButton: back

    implicitWidth: 320
    implicitHeight: 16 + Math.max(46, Math.max(back.height, texts.implicitHeight)) + 8
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    GlassBackButton {
        id: back
        objectName: "savedHeaderBack"
        anchors.left: parent.left
        anchors.leftMargin: 16
        y: 16 + (Math.max(46, texts.implicitHeight) - height) / 2
        size: 38
        solid: true
        backAction: header.backAction
    }
    Column {
        id: texts
        x: 16
        y: 16 + (Math.max(46, implicitHeight) - implicitHeight) / 2
        width: header.width - 32
        spacing: 2
        Text {
            objectName: "savedHeaderTitle"
            width: parent.width
            text: header.title
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            color: AppColors.textPrimary
            font.family: AppTheme.current.font.family
            font.pixelSize: 20
            font.weight: Font.Bold
        }
        Text {
            objectName: "savedHeaderSubtitle"
            width: parent.width
            visible: text !== ""
            text: header.subtitle
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            color: AppColors.textSecondary
            font.family: AppTheme.current.font.family
            font.pixelSize: 12
        }
    }
}
