import QtQuick
import Qirfa.Theme
import Qirfa.Mawsuah.Blocks
import Qirfa.Books

// One item of an endowment book in the reader: a chapter's title (centred, with an ornament
// under it), a topic's title (with a short accent bar under it and a divider above unless it
// opens a page or follows a chapter), a block of an article, or the start of a printed page.
// While a search is active every occurrence of its folded query is marked, titles included.
// `isBookItem` marks it for the reader's measure of the top.
Item {
    id: itemView
    property int itemIndex: 0
    property var item: ({})
    property real fontSize: 19
    property real lineHeight: 2
    property bool justify: true
    property bool hafsScript: false
    property string highlight: ""
    property MawsuahSelection textSelection: null
    readonly property bool isBookItem: true
    readonly property string kind: item.kind || ""
    readonly property var chrome: AppColors.chrome

    signal citationTapped(var citation)
    signal footnoteTapped(int number)

    implicitHeight: body.item ? body.item.implicitHeight : 0

    Loader {
        id: body
        width: itemView.width
        sourceComponent: itemView.kind === "chapter" ? chapter
                       : itemView.kind === "topic" ? topic
                       : itemView.kind === "block" ? block
                       : itemView.kind === "page" ? page : null
    }

    Component {
        id: chapter
        Item {
            readonly property real above: itemView.item.compact ? 18 : 44
            implicitHeight: above + title.implicitHeight + 10 + ornament.height + 14
            AwqafBookTitleMarks {
                id: chapterMarks
                text: itemView.item.title || ""
                highlight: itemView.highlight
                fontSize: itemView.fontSize + 7
                weight: Font.ExtraBold
                lineHeight: 1.55
                color: itemView.chrome.primary
                accent: itemView.chrome.accent
                align: "center"
            }
            Text {
                id: title
                objectName: "awqaf-chapter-title"
                readonly property bool marked: chapterMarks.marked
                y: parent.above
                width: parent.width
                text: marked ? chapterMarks.html : chapterMarks.text
                textFormat: marked ? Text.RichText : Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                font.family: AppTextStyles.bookText(itemView.fontSize + 7).font.family
                font.pixelSize: itemView.fontSize + 7
                font.weight: Font.ExtraBold
                lineHeightMode: Text.FixedHeight
                lineHeight: (itemView.fontSize + 7) * 1.55
                color: itemView.chrome.primary
            }
            Row {
                id: ornament
                anchors.horizontalCenter: parent.horizontalCenter
                y: title.y + title.implicitHeight + 10
                height: 6
                spacing: 6
                Rectangle { width: 28; height: 1.5; y: 2.25; color: itemView.chrome.accent }
                Rectangle { width: 6; height: 6; radius: 3; color: itemView.chrome.accent }
                Rectangle { width: 28; height: 1.5; y: 2.25; color: itemView.chrome.accent }
            }
        }
    }

    Component {
        id: topic
        Item {
            readonly property bool compact: !!itemView.item.compact
            readonly property real above: compact ? 10 : 30
            implicitHeight: above + title.implicitHeight + 6 + 3 + 8
            Rectangle {
                objectName: "awqaf-topic-divider"
                visible: !parent.compact
                y: 12
                width: parent.width
                height: 1
                color: itemView.chrome.border
            }
            AwqafBookTitleMarks {
                id: topicMarks
                text: itemView.item.title || ""
                highlight: itemView.highlight
                fontSize: itemView.fontSize + 5
                weight: Font.ExtraBold
                lineHeight: 1.6
                color: itemView.chrome.textPrimary
                accent: itemView.chrome.accent
            }
            Text {
                id: title
                objectName: "awqaf-topic-title"
                readonly property bool marked: topicMarks.marked
                y: parent.above
                width: parent.width
                text: marked ? topicMarks.html : topicMarks.text
                textFormat: marked ? Text.RichText : Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font.family: AppTextStyles.bookText(itemView.fontSize + 5).font.family
                font.pixelSize: itemView.fontSize + 5
                font.weight: Font.ExtraBold
                lineHeightMode: Text.FixedHeight
                lineHeight: (itemView.fontSize + 5) * 1.6
                color: itemView.chrome.textPrimary
            }
            Rectangle {
                anchors.left: parent.left
                y: title.y + title.implicitHeight + 6
                width: 36
                height: 3
                radius: 1.5
                color: itemView.chrome.accent
            }
        }
    }

    Component {
        id: block
        MawsuahBlockView {
            block: itemView.item.block
            blockIndex: itemView.itemIndex
            isFirst: !!itemView.item.isFirst
            fontSize: itemView.fontSize
            lineHeight: itemView.lineHeight
            justify: itemView.justify
            highlight: itemView.highlight
            hafsScript: itemView.hafsScript
            textSelection: itemView.textSelection
            onCitationTapped: (citation) => itemView.citationTapped(citation)
            onFootnoteTapped: (number) => itemView.footnoteTapped(number)
        }
    }

    Component {
        id: page
        Item {
            objectName: "awqaf-page-marker"
            implicitHeight: 8 + label.implicitHeight + 8
            Accessible.role: Accessible.StaticText
            Accessible.name: itemView.item.accessibleName || ""
            Rectangle {
                anchors.left: parent.left
                anchors.right: label.left
                anchors.rightMargin: 10
                anchors.verticalCenter: label.verticalCenter
                height: 1
                color: itemView.chrome.border
            }
            Text {
                id: label
                anchors.horizontalCenter: parent.horizontalCenter
                y: 8
                text: itemView.item.pageLabel || ""
                textFormat: Text.PlainText
                font.family: AppTheme.current.font.family
                font.pixelSize: 12
                font.weight: Font.DemiBold
                color: itemView.chrome.textMuted
                Accessible.ignored: true
            }
            Rectangle {
                anchors.left: label.right
                anchors.leftMargin: 10
                anchors.right: parent.right
                anchors.verticalCenter: label.verticalCenter
                height: 1
                color: itemView.chrome.border
            }
        }
    }
}
