import QtQuick
import Qirfa.Theme
import Qirfa.Kit

// The centred panel shown instead of a list: an icon (or an Islamic glyph in its place), a
// title and a message, in one colour.
Item {
    id: panel
    property string title: ""
    property string message: ""
    property int icon: 0
    property bool regularIcon: false
    property string glyph: ""
    property color color: AppColors.textSecondary

    Column {
        id: column
        anchors.centerIn: parent
        width: Math.min(420, panel.width - 68)
        spacing: 0

        Item {
            width: column.width
            height: panel.glyph !== "" ? 48 : 42
            IslamiconView {
                anchors.centerIn: parent
                visible: panel.glyph !== ""
                icon: panel.glyph
                size: 48
                color: Qt.rgba(panel.color.r, panel.color.g, panel.color.b, 0.72)
            }
            FaIcon {
                anchors.centerIn: parent
                visible: panel.glyph === ""
                glyph: panel.icon
                regular: panel.regularIcon
                size: 42
                color: Qt.rgba(panel.color.r, panel.color.g, panel.color.b, 0.72)
            }
        }
        Item { width: 1; height: 16 }
        Text {
            objectName: "emptyTitle"
            width: column.width
            text: panel.title
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            font.family: "ThmanyahSans"
            font.pixelSize: 17
            font.weight: Font.DemiBold
            color: panel.color
        }
        Item { width: 1; height: 8 }
        Text {
            objectName: "emptyMessage"
            width: column.width
            text: panel.message
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            lineHeight: 1.55
            font.family: "ThmanyahSans"
            font.pixelSize: 13
            color: Qt.rgba(panel.color.r, panel.color.g, panel.color.b, 0.82)
        }
    }
}
