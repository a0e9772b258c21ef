import QtQuick
import Qirfa.Theme
import Qirfa.Numerals
import Qirfa.Mawsuah.Blocks

// One block of an article or a book in its on-screen form, by its kind (MawsuahBlockState says
// what each shows): headings by level with the divider above a later level-1 heading, plain
// paragraphs, quotes in a card with the accent bar on the start edge, centred poetry,
// cross-references on the accent wash, lists and tables. Taps come back through the signals.
Item {
    id: view

    property var block
    property var chrome: AppColors.chrome
    property real fontSize: 19
    property real lineHeight: 2
    property bool justify: true
    property bool isFirst: false
    property string highlight: ""
    property bool hafsScript: false
    property bool footnotes: true
    // The selection spanning the reader's text, and this block's place in it.
    property MawsuahSelection textSelection: null
    property int blockIndex: 0
    readonly property MawsuahSelection selectionInUse: textSelection ?? ownSelection
    readonly property alias blockState: blockState
    readonly property Item content: body.item

    signal citationTapped(var citation)
    signal footnoteTapped(int number)

    implicitHeight: body.item ? blockState.spaceAbove + body.item.implicitHeight + blockState.spaceBelow : 0

    MawsuahBlockState {
        id: blockState
        block: view.block
        chrome: view.chrome
        fontSize: view.fontSize
        justify: view.justify
        isFirst: view.isFirst
        highlight: view.highlight
        easternNumerals: NumeralsSwitch.useEastern
    }

    Loader {
        id: body
        y: blockState.spaceAbove
        width: view.width
        sourceComponent: blockState.kind === "heading" ? heading
                       : blockState.kind === "quote" ? quote
                       : blockState.kind === "crossReference" ? crossReference
                       : blockState.kind === "list" ? list
                       : blockState.kind === "table" ? table
                       : blockState.kind === "" ? null : paragraph
    }

    Component {
        id: paragraph
        MawsuahParagraph {
            runs: blockState.runs
            chrome: view.chrome
            fontSize: blockState.runsSize
            lineHeight: view.lineHeight
            align: blockState.align
            highlight: view.highlight
            hafsScript: view.hafsScript
            footnotes: view.footnotes
            textSelection: view.selectionInUse
            selectionBlock: view.blockIndex
            onCitationTapped: (citation) => view.citationTapped(citation)
            onFootnoteTapped: (number) => view.footnoteTapped(number)
        }
    }

    Component {
        id: heading
        Item {
            readonly property Item text: headingText
            implicitHeight: headingText.y + headingText.implicitHeight
            Rectangle {
                id: divider
                visible: blockState.divider
                width: parent.width
                height: 1
                color: view.chrome.border
            }
            MawsuahSelectableText {
                id: headingText
                objectName: "mawsuah-heading"
                y: blockState.divider ? 13 : 0
                width: parent.width
                text: blockState.headingHtml
                textSelection: view.selectionInUse
                selectionBlock: view.blockIndex
            }
        }
    }

    Component {
        id: quote
        Rectangle {
            readonly property Item text: quoteText
            implicitHeight: quoteText.implicitHeight + 24
            radius: 12
            color: view.chrome.card
            Rectangle {
                anchors.left: parent.left
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                anchors.topMargin: 6
                anchors.bottomMargin: 6
                width: 3
                radius: 1.5
                color: view.chrome.accent
            }
            MawsuahParagraph {
                id: quoteText
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.leftMargin: 14
                anchors.rightMargin: 12
                y: 12
                runs: blockState.runs
                chrome: view.chrome
                fontSize: blockState.runsSize
                lineHeight: view.lineHeight
                align: blockState.align
                highlight: view.highlight
                hafsScript: view.hafsScript
                footnotes: view.footnotes
                textSelection: view.selectionInUse
                selectionBlock: view.blockIndex
                onCitationTapped: (citation) => view.citationTapped(citation)
                onFootnoteTapped: (number) => view.footnoteTapped(number)
            }
        }
    }

    Component {
        id: crossReference
        Rectangle {
            readonly property Item text: referenceText
            implicitHeight: referenceText.implicitHeight + 16
            radius: 12
            color: Qt.rgba(view.chrome.accent.r, view.chrome.accent.g, view.chrome.accent.b, 0.1)
            MawsuahParagraph {
                id: referenceText
                x: 12
                y: 8
                width: parent.width - 24
                runs: blockState.runs
                chrome: view.chrome
                fontSize: blockState.runsSize
                lineHeight: view.lineHeight
                align: blockState.align
                highlight: view.highlight
                hafsScript: view.hafsScript
                footnotes: view.footnotes
                textSelection: view.selectionInUse
                selectionBlock: view.blockIndex
                onCitationTapped: (citation) => view.citationTapped(citation)
                onFootnoteTapped: (number) => view.footnoteTapped(number)
            }
        }
    }

    Component {
        id: list
        MawsuahListBlock {
            blockView: view
        }
    }

    Component {
        id: table
        MawsuahTableView {
            block: view.block
            chrome: view.chrome
            fontSize: view.fontSize
            lineHeight: view.lineHeight
            highlight: view.highlight
            hafsScript: view.hafsScript
            footnotes: view.footnotes
            textSelection: view.selectionInUse
            blockIndex: view.blockIndex
            onCitationTapped: (citation) => view.citationTapped(citation)
            onFootnoteTapped: (number) => view.footnoteTapped(number)
        }
    }

    // Texts of a block shown on its own still select together.
    MawsuahSelection { id: ownSelection }
}
