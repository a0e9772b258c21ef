import QtQuick
import Qirfa.Theme
import Qirfa.Quran.Shared
import Qirfa.Quran.TrayTools

// The compact tray's first card: the today head, then the eight tools as tiles (eight in one
// line when every title word fits, else two lines of four), the toggle row "كل أدوات دراسة
// الآية" and, when open, the rest of the tools in their groups with the two extra tiles. A
// tile opens its tool's card; the open or closed state is the process's (every tray keeps it).
TrayCarouselCard {
    id: card
    property Component wordStrip: null
    readonly property var model_: { overlay.toolsRevision; AppColors.chrome; return overlay.eightCard(width, card.listRoom) }
    readonly property bool open: model_.open

    function tap(row) {
        if (row.action === "choose")
            TrayToolSheets.choose(card)
        else if (row.action === "range")
            kit.runHost("beginRangeFromSelection")
        else
            overlay.openTool(row.tool)
    }

    // The head and the list: they fill a docked card; otherwise they are as high as their
    // content (the list at most the room left), at the card's top, or at its bottom when the
    // card stands above the ayah and the rail is not joined on top of it.
    // The card's body, inside its chrome.
    readonly property real bodyHeight: head.parent ? head.parent.height : height
    readonly property real listRoom: Math.max(0, bodyHeight - head.height)
    readonly property real listHeight: card.overlay.docked ? listRoom : Math.min(listRoom, column.implicitHeight)
    readonly property bool bottomAligned: card.overlay.cardAbove && !card.overlay.railJoinedOnTop
    TrayTodayHead {
        id: head
        y: card.bottomAligned ? Math.max(0, card.bodyHeight - head.height - card.listHeight) : 0
        width: parent.width
        kit: card.kit
        wordStrip: card.wordStrip
    }
    Flickable {
        id: list
        objectName: "trayFirstCardList"
        anchors { left: parent.left; right: parent.right; top: head.bottom }
        height: card.listHeight
        contentHeight: column.implicitHeight
        boundsBehavior: Flickable.DragOverBounds
        flickableDirection: Flickable.VerticalFlick
        clip: true
        LayoutMirroring.enabled: true
        LayoutMirroring.childrenInherit: true
        // The fitting reads how much of the list its viewport hides.
        onContentHeightChanged: card.reportMeasure()
        onHeightChanged: card.reportMeasure()
        Column {
            id: column
            width: list.width
            // The rail inside the first card: the play disc and the four doors lead the list.
            TrayInlineDoors {
                id: inlineDoors
                visible: card.overlay.railInsideFirstCard && card.kit.rail !== null
                x: 8
                width: column.width - 16
                kit: card.kit
            }
            Item { visible: inlineDoors.visible; width: 1; height: 10 }
            TraySectionLabel {
                visible: card.model_.labelShown
                text: "دراسة الآية"
            }
            Item { visible: !card.model_.labelShown; width: 1; height: 8 }
            TrayToolGrid {
                id: eightGrid
                objectName: "trayEightGrid"
                width: column.width - 24
                source: card.model_.eight
                columns: card.model_.columns
                lines: 2
                dense: card.model_.dense
                textScale: card.model_.scale
                tap: row => card.tap(row)
            }
            Item { width: 1; height: 10 }
            Rectangle {
                id: toggle
                objectName: "trayAllToolsToggle"
                x: 12
                width: column.width - 24
                height: Math.max(50, toggleRow.implicitHeight + 16)
                radius: 16
                color: ActionGrids.panelFill(AppColors.textPrimary, AppColors.isDark)
                border.width: 0.5
                border.color: ActionGrids.panelBorder(AppColors.textPrimary, AppColors.isDark)
                Accessible.role: Accessible.Button
                Accessible.name: "كل أدوات دراسة الآية، " + card.model_.restCountText + " أداة أخرى"
                // Open or closed, as Qt's accessibility can say it (it has no expanded state).
                Accessible.checkable: true
                Accessible.checked: card.open
                Accessible.onPressAction: card.overlay.toggleAllTools()
                Rectangle {
                    anchors.fill: parent
                    radius: parent.radius
                    color: AppColors.textPrimary
                    opacity: toggleArea.pressed ? 0.06 : 0
                }
                Row {
                    id: toggleRow
                    anchors.left: parent.left
                    anchors.leftMargin: 14
                    anchors.right: parent.right
                    anchors.rightMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 10
                    TrayGlyphIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 20; height: 20; size: 20
                        glyph: TrayGlyphs.LayoutGrid
                        color: Qt.rgba(AppColors.textPrimary.r, AppColors.textPrimary.g, AppColors.textPrimary.b, 0.82)
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        width: toggleRow.width - 20 - 18 - countText.width - 3 * toggleRow.spacing
                        text: "كل أدوات دراسة الآية"
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignLeft
                        wrapMode: Text.WordWrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        lineHeight: 1.3
                        font.family: "ThmanyahSans"
                        font.pixelSize: 14
                        font.weight: 700
                        color: AppColors.textPrimary
                    }
                    Text {
                        id: countText
                        objectName: "trayAllToolsCount"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: card.model_.restCount > 0
                        width: visible ? implicitWidth : 0
                        text: card.model_.restCountText
                        textFormat: Text.PlainText
                        font.family: "ThmanyahSans"
                        font.pixelSize: 13
                        font.weight: 800
                        color: AppColors.primary
                    }
                    TrayGlyphIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 18; height: 18; size: 18
                        glyph: TrayGlyphs.ChevronDown
                        color: AppColors.textSecondary
                        rotation: card.open ? 180 : 0
                        Behavior on rotation { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }
                    }
                }
                MouseArea { id: toggleArea; anchors.fill: parent; onClicked: card.overlay.toggleAllTools() }
            }
            Repeater {
                model: card.open ? card.model_.groups : []
                Column {
                    required property var modelData
                    width: column.width
                    Text {
                        x: 16
                        topPadding: 14
                        bottomPadding: 8
                        text: modelData.title
                        textFormat: Text.PlainText
                        font.family: "ThmanyahSans"
                        font.pixelSize: Math.round(12.5)
                        font.weight: 800
                        color: AppColors.textSecondary
                    }
                    TrayToolGrid {
                        width: column.width - 24
                        source: modelData.rows
                        columns: card.model_.columns
                        lines: 2
                        dense: card.model_.dense
                        textScale: card.model_.scale
                        tap: row => card.tap(row)
                    }
                }
            }
            Item { visible: card.open; width: 1; height: 12 }
            TrayToolGrid {
                objectName: "trayEightExtras"
                visible: card.open
                width: column.width - 24
                source: card.open ? card.model_.extras : []
                columns: 2
                lines: 2
                dense: card.model_.dense
                textScale: card.model_.scale
                tap: row => card.tap(row)
            }
            Item { width: 1; height: 8 }
        }
        NumberAnimation {
            id: reveal
            target: list
            property: "contentY"
            duration: 280
            easing.type: Easing.OutCubic
        }
        Connections {
            target: card.overlay
            function onAllToolsOpened() {
                const to = Math.max(0, Math.min(toggle.y, list.contentHeight - list.height))
                if (card.overlay.reducedMotion) {
                    list.contentY = to
                    return
                }
                reveal.stop()
                reveal.from = list.contentY
                reveal.to = to
                reveal.start()
            }
        }
    }
    TrayFadedToolList {
        anchors.fill: list
        list: list
        ground: card.kit.card
        dark: card.kit.dark
        arrowColor: card.kit.accent
        fadeHeight: card.open ? 40 : 18
        minRest: card.open ? 24 : 44
        eightEnd: () => eightGrid.y + eightGrid.height
    }
    TrayScrollReport { overlay: card.overlay; flickable: list; page: card.page }
    // Only once laid out: a card the carousel makes anew has no head yet, and its list would
    // report the whole body as room to spare (the fit would then shrink the tray).
    function reportMeasure() {
        if (card.page === 0 && head.height > 0 && card.bodyHeight > 0)
            card.overlay.measureEightCard(list.contentHeight, list.height)
    }
    Component.onCompleted: reportMeasure()
    // A kept tray opened again measures anew, as a card made anew does.
    Connections {
        target: card.overlay
        function onReopened() { card.reportMeasure() }
    }
}
