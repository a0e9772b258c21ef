import QtQuick
import Qirfa.Theme
import Qirfa.Numerals

// Stands in for a page whose art failed to load.
Item {
    id: root
    property int page: 1
    property bool dark: false
    readonly property color ink: dark ? Qt.rgba(1, 1, 1, 0.30) : Qt.rgba(0, 0, 0, 0.26)

    Column {
        anchors.centerIn: parent
        spacing: 0
        IslamiconView {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 56
            height: 56
            icon: "books"
            size: 56
            color: root.ink
        }
        Item { width: 1; height: 14 }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: Numerals.format("صفحة " + root.page)
            textFormat: Text.PlainText
            font.family: AppTheme.current.font.family
            font.pixelSize: 20
            font.weight: 600
            color: root.ink
        }
        Item { width: 1; height: 6 }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "تعذّر تحميل الصفحة"
            textFormat: Text.PlainText
            font.family: AppTheme.current.font.family
            font.pixelSize: 13
            font.weight: 500
            color: root.ink
        }
    }
}
