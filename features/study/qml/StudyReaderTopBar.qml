import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Study

// The top bar of a full-screen study reader, right to left: the back button (42), the
// screen's glyph (16, accent), the title (17, one line) with an optional subtitle (11.5), then
// the size buttons, copy and share, 6 apart. `labelActions` names copy and share to
// accessibility too ("نسخ", "مشاركة"); otherwise only their glyphs speak for them.
Item {
    id: bar
    required property StudyScreenScale screenScale
    property int glyph: 0
    property bool glyphRegular: false
    property string title
    property string subtitle
    property bool labelActions: false
    property bool shareActive: true
    signal copyRequested()
    signal shareRequested()

    implicitHeight: 58
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    GlassBackButton {
        id: back
        objectName: "studyReaderBack"
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        size: 42
    }
    FaIcon {
        id: icon
        anchors.left: back.right
        anchors.leftMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        glyph: bar.glyph
        regular: bar.glyphRegular
        size: 16
        color: AppColors.accent
    }
    Column {
        anchors.left: icon.right
        anchors.leftMargin: 8
        anchors.right: actions.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        Text {
            objectName: "studyReaderTitle"
            width: parent.width
            text: bar.title
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            elide: Text.ElideRight
            maximumLineCount: 1
            color: AppColors.textPrimary
            font.family: AppTheme.current.font.family
            font.pixelSize: 17
            font.weight: Font.Bold
        }
        Text {
            objectName: "studyReaderSubtitle"
            visible: bar.subtitle !== ""
            width: parent.width
            text: bar.subtitle
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            elide: Text.ElideRight
            maximumLineCount: 1
            color: AppColors.textSecondary
            font.family: AppTheme.current.font.family
            font.pixelSize: 12 // 11.5, whole: pixel sizes are integers
        }
    }
    Row {
        id: actions
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        StudyScaleButtons { screenScale: bar.screenScale }
        StudyTopBarButton {
            objectName: "studyReaderCopy"
            glyph: 0xF0C5
            regular: true
            label: bar.labelActions ? "نسخ" : ""
            onTapped: bar.copyRequested()
        }
        StudyTopBarButton {
            objectName: "studyReaderShare"
            glyph: 0xF1E0
            label: bar.labelActions ? "مشاركة" : ""
            active: bar.shareActive
            onTapped: bar.shareRequested()
        }
    }
}
