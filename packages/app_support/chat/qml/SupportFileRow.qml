import QtQuick
import Qirfa.AppSupport

// A file in a bubble: its kind's icon (or a given control) and two lines, the title and the
// size label (read left to right), on the screen's ground at 60 %. Runs its action on a tap
// when it has one.
Rectangle {
    id: row
    property QtObject style: null
    property string kind: "file"
    property string title: ""
    property string sizeLabel: ""
    property var action: null
    property real preferredWidth: 240
    // Stands in front of the lines instead of the kind's icon (a play control).
    property Component control: null

    readonly property string iconName: kind === "image" ? "image" : kind === "video" ? "video"
        : kind === "audio" ? "audio" : kind === "voice" ? "voice" : "document"

    implicitWidth: preferredWidth
    implicitHeight: 52
    radius: 12
    color: Qt.rgba(style.background.r, style.background.g, style.background.b, 0.6)

    Loader {
        id: lead
        anchors.left: parent.left
        anchors.leftMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        width: 28
        height: 28
        sourceComponent: row.control ? row.control : ownIcon
    }
    Component {
        id: ownIcon
        SupportIcon {
            name: row.iconName
            color: row.style.accent
        }
    }
    Column {
        anchors.left: lead.right
        anchors.leftMargin: 10
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            objectName: "support-file-title"
            width: parent.width
            text: row.title
            textFormat: Text.PlainText
            // A file name reads left to right but sits at the row's start, as the rest.
            horizontalAlignment: Text.AlignLeft
            elide: Text.ElideRight
            maximumLineCount: 1
            color: row.style.text
            font.family: row.style.fontFamily
            font.pixelSize: 14
        }
        Text {
            objectName: "support-file-size"
            width: parent.width
            text: row.sizeLabel
            textFormat: Text.PlainText
            // The size reads left to right inside the right-to-left row.
            LayoutMirroring.enabled: false
            horizontalAlignment: Text.AlignRight
            color: row.style.subtle
            font.family: row.style.fontFamily
            font.pixelSize: 12
        }
    }
    TapHandler {
        enabled: typeof row.action === "function"
        onTapped: row.action()
    }
}
