import QtQuick
import Qirfa.Theme
import Qirfa.Mawsuah.Blocks

// A list of blocks in a lane at most 820 wide, right to left, with one selection over all of
// them; what the test screen and the tests show.
Item {
    id: root
    property var blocks: []
    property string highlight: ""
    property real fontSize: 19
    property real lineHeight: 2
    property bool justify: true
    readonly property alias list: listView
    readonly property alias textSelection: selection

    signal citationTapped(var citation)
    signal footnoteTapped(int number)

    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    MawsuahSelection { id: selection }

    ListView {
        id: listView
        objectName: "mawsuah-blocks-list"
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width - 40, 820)
        model: root.blocks
        cacheBuffer: 400
        delegate: MawsuahBlockView {
            required property var modelData
            required property int index
            width: ListView.view.width
            block: modelData
            blockIndex: index
            isFirst: index === 0
            fontSize: root.fontSize
            lineHeight: root.lineHeight
            justify: root.justify
            highlight: root.highlight
            textSelection: selection
            onCitationTapped: (citation) => root.citationTapped(citation)
            onFootnoteTapped: (number) => root.footnoteTapped(number)
        }
    }
}
