import QtQuick
import Qirfa.Books

// One printed line of the book cut out of its page (`box`, in art units), corners of 6,
// announced by its label alone; without a box, an empty labelled strip 28 high.
Item {
    id: line
    property int page: 1
    property rect box: Qt.rect(0, 0, 0, 0)
    property string label: ""
    property var mushafPalette: null
    readonly property bool hasBox: box.width > 0 && box.height > 0

    height: hasBox ? width * box.height / box.width : 28
    Accessible.role: Accessible.StaticText
    Accessible.name: label

    Item {
        anchors.fill: parent
        visible: line.hasBox
        clip: true
        BookPageView {
            objectName: "bookPrintedLineView"
            anchors.fill: parent
            page: line.hasBox ? line.page : 0
            cut: line.box
            paper: line.mushafPalette ? line.mushafPalette.paper : "#FBF6E9"
            ink: line.mushafPalette ? line.mushafPalette.ink : "#101010"
            gold: line.mushafPalette ? line.mushafPalette.gold : "#B8912F"
            Accessible.ignored: true
        }
    }
}
