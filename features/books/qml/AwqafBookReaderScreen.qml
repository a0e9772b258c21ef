import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Books
import Qirfa.Mawsuah
import Qirfa.Mawsuah.Blocks

// An endowment book as one continuous text: the bar (back, the title, and once the book is in
// the page and place at the top and the text size), then every item of the book in one
// selectable list made at the item it opens at (the items above it are made only when the
// reader scrolls up), ending in the book's attribution. The item at the top is measured on
// every move and the place stored when a move ends, after a jump and on closing. Footnotes,
// citations, the text size, the contents and the whole-book search open sheets; a search
// chosen there marks every occurrence in the book and shows the strip under the bar that
// steps through its hits. Right to left in a lane of at most 820.
Rectangle {
    id: screen
    property string collection
    // Given by the study screens to every screen they open; not used here.
    property string title
    property var jumpToPage: null
    property var reloadBookmarks: null
    readonly property alias readerState: readerState
    readonly property alias textSelection: selection
    readonly property ListView list: listLoader.item
    readonly property real laneWidth: Math.min(width - 32, 820)
    property var shownNote: ({})
    property var shownCitation: ({})
    // A footnote hit chosen in the search: its note opens once the jump's frame is drawn.
    property var pendingNote: null

    objectName: "AwqafBookReaderScreen"
    color: AppColors.chrome.background
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    AwqafBookReaderState {
        id: readerState
        collection: screen.collection
        // A jump: the list made anew at its anchor.
        onGenerationChanged: {
            listLoader.active = false
            listLoader.active = Qt.binding(() => !readerState.loading && readerState.available)
        }
        onToastRequested: (message) => AppToast.show(screen, message)
        onNoteAfterJump: (itemIndex, number) => { screen.pendingNote = { item: itemIndex, number: number } }
    }
    Connections {
        target: screen.Window.window
        enabled: screen.pendingNote !== null
        function onFrameSwapped() {
            // The jump's list is made and moved in the turn after it: one frame more.
            Qt.callLater(screen.openPendingNote)
        }
    }

    MawsuahSelection { id: selection }

    // The boxes of the items the list has made, in the list's coordinates, to the state.
    function measureTop() {
        const view = screen.list
        if (!view)
            return
        const boxes = []
        const children = view.contentItem.children
        for (let i = 0; i < children.length; ++i) {
            const child = children[i]
            // Only the items the list holds: one it has let go may linger until it is deleted.
            if (!child.isBookItem || !child.visible || view.itemAtIndex(child.itemIndex) !== child)
                continue
            boxes.push({ index: child.itemIndex, y: child.mapToItem(view, 0, 0).y, height: child.height })
        }
        readerState.trackTop(boxes)
    }
    function jumpTo(index, lead) {
        readerState.jumpTo(index, lead || 0)
    }
    function openFootnote(itemIndex, number) {
        const note = readerState.footnote(itemIndex, number)
        if (!note.runs)
            return
        shownNote = note
        Kit.showAdaptiveSheet(screen, 0.42, { builder: footnoteSheet })
    }
    function openCitation(citation) {
        shownCitation = readerState.citation(citation)
        Kit.showAdaptiveSheet(screen, 0.42, { builder: citationSheet })
    }
    function openPendingNote() {
        const note = pendingNote
        pendingNote = null
        if (note)
            openFootnote(note.item, note.number)
    }
    function showSearch() {
        Kit.showAdaptiveSheet(screen, 0.8, { scrollableBuilder: searchSheet })
    }
    function showContents() {
        Kit.showAdaptiveSheet(screen, 0.7, { scrollableBuilder: contentsSheet })
    }
    function showTextSize() {
        Kit.showAdaptiveSheet(screen, 0.42, { builder: textSizeSheet })
    }

    Item {
        id: bar
        objectName: "awqaf-reader-bar"
        z: 1
        x: (screen.width - width) / 2
        width: screen.laneWidth
        height: 64
        GlassBackButton {
            id: back
            objectName: "awqaf-reader-back"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            size: 42
        }
        Column {
            anchors.left: back.right
            anchors.leftMargin: 12
            anchors.right: actions.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 1
            Text {
                objectName: "awqaf-reader-title"
                width: parent.width
                text: readerState.title
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                elide: Text.ElideRight
                maximumLineCount: 1
                color: AppColors.chrome.textPrimary
                font.family: AppTheme.current.font.family
                font.pixelSize: 15
                font.weight: Font.DemiBold
                Accessible.name: readerState.fullTitle
                ToolTip.visible: titleHover.hovered
                ToolTip.text: readerState.fullTitle
                HoverHandler { id: titleHover }
            }
            Row {
                width: parent.width
                visible: readerState.available
                spacing: 0
                Text {
                    id: pageLine
                    objectName: "awqaf-reader-current-page"
                    visible: text.length > 0
                    text: readerState.pageText
                    textFormat: Text.PlainText
                    color: AppColors.chrome.textSecondary
                    font.family: AppTheme.current.font.family
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                }
                Text {
                    objectName: "awqaf-reader-place"
                    width: parent.width - (pageLine.visible ? pageLine.width : 0)
                    text: (pageLine.visible && readerState.placeText.length > 0 ? " · " : "") + readerState.placeText
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignLeft
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: AppColors.chrome.textMuted
                    font.family: AppTheme.current.font.family
                    font.pixelSize: 12
                }
            }
        }
        Row {
            id: actions
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            visible: readerState.available
            SolidChromeIconButton {
                objectName: "awqaf-reader-search"
                size: 36
                glyph: 0xF002
                pressAction: readerState.available ? (() => screen.showSearch()) : null
                ToolTip.visible: hovered
                ToolTip.text: "بحث في الكتاب"
                Accessible.name: "بحث في الكتاب"
            }
            SolidChromeIconButton {
                objectName: "awqaf-reader-contents"
                size: 36
                glyph: 0xF03A
                pressAction: readerState.available ? (() => screen.showContents()) : null
                ToolTip.visible: hovered
                ToolTip.text: "المحتويات والصفحات"
                Accessible.name: "المحتويات والصفحات"
            }
            SolidChromeIconButton {
                objectName: "awqaf-reader-text-size"
                size: 36
                glyph: 0xF034
                pressAction: readerState.available ? (() => screen.showTextSize()) : null
                ToolTip.visible: hovered
                ToolTip.text: "حجم الخط"
                Accessible.name: "حجم الخط"
            }
        }
    }

    AwqafBookSearchStrip {
        id: strip
        anchors.top: bar.bottom
        width: parent.width
        height: visible ? implicitHeight : 0
        visible: readerState.available && readerState.search.active
        search: readerState.search
        accent: readerState.accent
        stepAction: (index) => readerState.goToHit(index)
        endAction: () => readerState.endSearch()
    }

    TopEdgeFade {
        id: body
        anchors.top: strip.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        fadeColor: AppColors.chrome.background

        BusyIndicator {
            objectName: "awqaf-reader-loading"
            anchors.centerIn: parent
            width: 22
            height: 22
            visible: readerState.loading
            running: visible
            palette.dark: readerState.accent
        }
        Text {
            objectName: "awqaf-reader-unavailable"
            anchors.centerIn: parent
            width: screen.laneWidth - 48
            visible: !readerState.loading && !readerState.available
            text: readerState.unavailableText
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: AppColors.chrome.textMuted
            font.family: AppTheme.current.font.family
            font.pixelSize: 14
        }
        Loader {
            id: listLoader
            anchors.fill: parent
            active: !readerState.loading && readerState.available
            sourceComponent: bookList
        }
    }

    Component {
        id: bookList
        ListView {
            id: view
            objectName: "awqaf-reader-scroll"
            // Sized from the start (not only once the loader places it), so the first items it
            // makes are those at the anchor and none at the book's start.
            width: body.width
            height: body.height
            boundsBehavior: Flickable.StopAtBounds
            cacheBuffer: 600
            clip: true
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
            delegate: AwqafBookItemView {
                required property int index
                objectName: "awqaf-item-" + index
                x: (view.width - width) / 2
                width: screen.laneWidth
                itemIndex: index
                item: readerState.item(index)
                fontSize: readerState.fontSize
                lineHeight: readerState.lineHeight
                justify: readerState.justify
                hafsScript: readerState.hafsScript
                highlight: readerState.search.highlight
                textSelection: selection
                onCitationTapped: (citation) => screen.openCitation(citation)
                onFootnoteTapped: (number) => screen.openFootnote(index, number)
            }
            footer: MawsuahArticleAttribution {
                x: (view.width - width) / 2
                width: screen.laneWidth
                shown: true
                title: readerState.indexTitle
                publisher: readerState.indexPublisher
                license: readerState.indexLicense
            }
            onContentYChanged: screen.measureTop()
            onMovementEnded: {
                screen.measureTop()
                readerState.savePosition()
            }
            // The items given only here, so the first ones made are those at the anchor.
            Component.onCompleted: {
                model = Qt.binding(() => readerState.itemCount)
                positionViewAtIndex(readerState.anchorIndex, ListView.Beginning)
                afterFrame.start()
            }
            // The restored offset (or a jump's lead) once the first frame is laid out; the
            // timer goes with the list, so a closed screen does nothing.
            Timer {
                id: afterFrame
                interval: 0
                onTriggered: {
                    if (readerState.pendingOffset !== 0)
                        view.contentY += readerState.pendingOffset
                    screen.measureTop()
                    if (readerState.saveAfterMove)
                        readerState.savePosition()
                }
            }
        }
    }

    Component {
        id: footnoteSheet
        MawsuahFootnoteSheet {
            id: noteContent
            width: parent ? parent.width : 0
            heading: screen.shownNote.heading || ""
            runs: screen.shownNote.runs
            fontSize: readerState.fontSize - 1
            highlight: readerState.search.highlight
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
                readerState.goToAyah(c.surah, c.ayah)
            }
        }
    }
    Component {
        id: searchSheet
        AwqafBookSearchSheet {
            id: searchContent
            width: parent ? parent.width : 0
            reader: readerState
            accent: readerState.accent
            onChosen: Kit.close(searchContent)
        }
    }
    Component {
        id: contentsSheet
        AwqafBookContentsSheet {
            id: contentsContent
            width: parent ? parent.width : 0
            entries: readerState.contents()
            currentRow: readerState.currentContentsRow()
            pageHint: readerState.pageFieldHint()
            accent: readerState.accent
            pageAction: (typed) => readerState.pageItem(typed)
            chooseAction: (item) => {
                Kit.close(contentsContent)
                screen.jumpTo(item, 0)
            }
        }
    }
    Component {
        id: textSizeSheet
        StudyTextSizeSheet {
            width: parent ? parent.width : 0
            scaleText: readerState.scaleText
            canGrow: readerState.canGrow
            canShrink: readerState.canShrink
            justify: readerState.justify
            stepAction: (steps) => readerState.stepScale(steps)
            justifyAction: (on) => readerState.setJustify(on)
        }
    }
}
