import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Mawsuah
import Qirfa.Mawsuah.Blocks

// One article of a collection: the bar (back, the title and section, the contents and text
// size buttons once the article is in), then its blocks in one selectable list that opens at
// the anchor block (the blocks above it are made only when the reader scrolls up), ending in
// the collection's attribution. Footnotes, citations, the contents and the text size open
// sheets. Right to left in a centred lane of at most 820 on the chrome's background.
Rectangle {
    id: screen
    property int topic: 0
    property string collection
    property string title
    property string section
    property int headingIndex: 0
    readonly property alias articleState: articleState
    readonly property alias textSelection: selection
    readonly property ListView list: listLoader.item
    readonly property real laneWidth: Math.min(width - 32, 820)
    // What the open footnote and citation sheets show.
    property var shownNote: ({})
    property var shownCitation: ({})
    property bool alive: true

    objectName: "MawsuahArticleScreen"
    color: AppColors.chrome.background
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true
    Component.onDestruction: alive = false

    MawsuahArticleState {
        id: articleState
        topic: screen.topic
        collection: screen.collection
        title: screen.title
        section: screen.section
        headingIndex: screen.headingIndex
        // Anchored again: the list made anew, so the anchor block stands at its top.
        onGenerationChanged: {
            listLoader.active = false
            listLoader.active = Qt.binding(() => !articleState.loading && articleState.available)
        }
        onToastRequested: (message) => AppToast.show(screen, message)
    }

    MawsuahSelection { id: selection }

    function openFootnote(number) {
        const note = articleState.footnote(number)
        if (!note.runs)
            return
        shownNote = note
        Kit.showAdaptiveSheet(screen, 0.42, { builder: footnoteSheet })
    }
    function openCitation(citation) {
        shownCitation = articleState.citation(citation)
        Kit.showAdaptiveSheet(screen, 0.42, { builder: citationSheet })
    }
    function showContents() {
        Kit.showAdaptiveSheet(screen, 0.6, { builder: contentsSheet })
    }
    function showTextSize() {
        Kit.showAdaptiveSheet(screen, 0.42, { builder: textSizeSheet })
    }

    Item {
        id: bar
        objectName: "mawsuah-article-bar"
        // Over the text: blocks scrolled out above the list still take presses where they lie.
        z: 1
        x: (screen.width - width) / 2
        width: screen.laneWidth
        height: 64
        GlassBackButton {
            id: back
            objectName: "mawsuah-article-back"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
        }
        Column {
            anchors.left: back.right
            anchors.leftMargin: 12
            anchors.right: actions.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            Text {
                objectName: "mawsuah-article-title"
                width: parent.width
                text: articleState.shownTitle
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                elide: Text.ElideRight
                maximumLineCount: 1
                color: AppColors.chrome.textPrimary
                font.family: AppTheme.current.font.family
                font.pixelSize: 18
                font.weight: 700
            }
            Text {
                objectName: "mawsuah-article-section"
                width: parent.width
                visible: screen.section !== ""
                text: screen.section
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                elide: Text.ElideRight
                maximumLineCount: 1
                color: AppColors.chrome.textMuted
                font.family: AppTheme.current.font.family
                font.pixelSize: 13
            }
        }
        Row {
            id: actions
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            visible: articleState.available
            SolidChromeIconButton {
                objectName: "mawsuah-article-contents"
                size: 36
                glyph: 0xF03A
                pressAction: articleState.available ? (() => screen.showContents()) : null
                ToolTip.visible: hovered
                ToolTip.text: "المحتويات"
                Accessible.name: "المحتويات"
            }
            SolidChromeIconButton {
                objectName: "mawsuah-article-text-size"
                size: 36
                glyph: 0xF034
                pressAction: articleState.available ? (() => screen.showTextSize()) : null
                ToolTip.visible: hovered
                ToolTip.text: "حجم الخط"
                Accessible.name: "حجم الخط"
            }
        }
    }

    Item {
        id: body
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width

        BusyIndicator {
            objectName: "mawsuah-article-loading"
            anchors.centerIn: parent
            width: 32
            height: 32
            visible: articleState.loading
            running: visible
            palette.dark: articleState.accent
        }
        Text {
            objectName: "mawsuah-article-failed"
            anchors.centerIn: parent
            width: screen.laneWidth
            visible: !articleState.loading && !articleState.available
            text: "تعذّر فتح هذا الموضوع."
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: AppColors.chrome.textSecondary
            font.family: AppTheme.current.font.family
            font.pixelSize: 15
        }
        Loader {
            id: listLoader
            anchors.fill: parent
            active: !articleState.loading && articleState.available
            sourceComponent: articleList
        }
    }

    Component {
        id: articleList
        ListView {
            id: view
            objectName: "mawsuah-article-text"
            boundsBehavior: Flickable.StopAtBounds
            cacheBuffer: 600
            clip: true
            model: articleState.blocks
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
            delegate: MawsuahBlockView {
                required property var modelData
                required property int index
                objectName: "mawsuah-article-block-" + index
                x: (view.width - width) / 2
                width: screen.laneWidth
                block: modelData
                blockIndex: index
                isFirst: index === 0
                fontSize: articleState.fontSize
                lineHeight: articleState.lineHeight
                justify: articleState.justify
                hafsScript: articleState.hafsScript
                textSelection: selection
                onCitationTapped: (citation) => screen.openCitation(citation)
                onFootnoteTapped: (number) => screen.openFootnote(number)
            }
            footer: MawsuahArticleAttribution {
                x: (view.width - width) / 2
                width: screen.laneWidth
                shown: articleState.hasIndex
                title: articleState.indexTitle
                publisher: articleState.indexPublisher
                license: articleState.indexLicense
            }
            Component.onCompleted: positionViewAtIndex(articleState.anchorBlock, ListView.Beginning)
        }
    }

    Component {
        id: footnoteSheet
        MawsuahFootnoteSheet {
            id: noteContent
            width: parent ? parent.width : 0
            heading: screen.shownNote.heading || ""
            runs: screen.shownNote.runs
            fontSize: articleState.fontSize - 1
            onCitationTapped: (citation) => {
                Kit.close(noteContent)
                screen.openCitation(citation)
            }
        }
    }
    Component {
        id: citationSheet
        MawsuahCitationSheet {
            id: citationContent
            width: parent ? parent.width : 0
            label: screen.shownCitation.label || ""
            found: !!screen.shownCitation.found
            goAction: () => {
                const c = screen.shownCitation
                Kit.close(citationContent)
                articleState.goToAyah(c.surah, c.ayah)
            }
        }
    }
    Component {
        id: contentsSheet
        MawsuahContentsSheet {
            id: contentsContent
            width: parent ? parent.width : 0
            entries: articleState.contents
            accent: articleState.accent
            chooseAction: (i) => {
                Kit.close(contentsContent)
                articleState.jumpToHeading(i)
            }
        }
    }
    Component {
        id: textSizeSheet
        StudyTextSizeSheet {
            width: parent ? parent.width : 0
            scaleText: articleState.scaleText
            canGrow: articleState.canGrow
            canShrink: articleState.canShrink
            justify: articleState.justify
            stepAction: (steps) => articleState.stepScale(steps)
            justifyAction: (on) => articleState.setJustify(on)
        }
    }
}
