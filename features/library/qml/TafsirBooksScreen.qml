import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Library
import "LibraryIcons.js" as Icons

// "التفاسير": every tafsir book of the library under a search field, as a grid of tiles at
// most 560 wide, 8 apart; a tile opens the book's surah index. The index is read once per
// opening; while it loads a spinner shows, and a failed read lists nothing.
Rectangle {
    id: screen
    // The body text scale the tiles' height follows (no system text scaler on this desktop).
    property real textScale: 1
    readonly property alias screenState: booksState
    readonly property real laneWidth: Math.min(width, 1080)
    readonly property real gridWidth: laneWidth - 48
    readonly property int columns: Math.max(1, Math.ceil((gridWidth + 8) / (560 + 8)))
    readonly property real tileWidth: (gridWidth - 8 * (columns - 1)) / columns
    readonly property real tileHeight: booksState.tileHeight(textScale)

    objectName: "tafsirBooksScreen"
    color: AppTheme.current.scaffoldBackground
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    TafsirBooksScreenState { id: booksState }

    SafeAreaEdgeFades {
        anchors.fill: parent
        fadeTop: false

        Flickable {
            id: flick
            objectName: "tafsirBooksFlick"
            anchors.fill: parent
            contentWidth: width
            contentHeight: body.y + body.height + 118
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

            Column {
                id: body
                y: appBar.height + 16
                x: (flick.width - width) / 2
                width: screen.gridWidth
                spacing: 24

                TafsirBooksSearchField {
                    id: search
                    width: parent.width
                    query: booksState.query
                    changeAction: (text) => booksState.query = text
                }
                BusyIndicator {
                    objectName: "tafsirBooksLoading"
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: booksState.status === "loading"
                    running: visible
                    palette.dark: AppColors.accent
                }
                Text {
                    objectName: "tafsirBooksEmpty"
                    width: parent.width
                    visible: booksState.status !== "loading" && booksState.books.length === 0
                    topPadding: 24
                    text: "لا توجد نتائج مطابقة."
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    font.family: AppTheme.current.font.family
                    font.pixelSize: 14
                    color: AppColors.textPrimary
                }
                Grid {
                    id: grid
                    objectName: "tafsirBooksGrid"
                    width: parent.width
                    visible: booksState.status === "ready"
                    columns: screen.columns
                    columnSpacing: 8
                    rowSpacing: 8
                    Repeater {
                        model: booksState.books
                        delegate: TafsirBookTile {
                            required property var modelData
                            objectName: "tafsirBook-" + modelData.id
                            width: screen.tileWidth
                            height: screen.tileHeight
                            book: modelData
                            tapAction: () => LibraryScreens.openTafsirReader(screen, modelData.id)
                        }
                    }
                }
            }
        }
    }

    GradientSliverAppBar {
        id: appBar
        title: "التفاسير"
        centerTitle: true
    }
}
