import QtQuick
import Qirfa.Theme
import Qirfa.Books

// The printed book's screens alone in a window (SQ_GALLERY=books in test mode), as
// SQ_GALLERY_BOOKS names them (BooksGallery).
Window {
    id: window
    width: 900
    height: 1000
    visible: true
    title: "الكتاب المطبوع"
    color: AppColors.background
    BooksGallery { id: gallery }

    Loader {
        anchors.fill: parent
        active: gallery.show === "cards"
        sourceComponent: Flickable {
            contentHeight: column.height + 40
            Column {
                id: column
                x: 20
                y: 20
                width: parent.width - 40
                spacing: 14
                LayoutMirroring.enabled: true
                LayoutMirroring.childrenInherit: true
                BookLibraryCard { width: parent.width }
                BookLibraryCard { width: parent.width; pack: gallery.offerPack }
                BookLibraryCard { width: parent.width; pack: gallery.downloadingPack }
                BookLibraryCard { width: parent.width; pack: gallery.failedPack }
                BookPrintedLine {
                    width: parent.width
                    page: 11
                    box: lineState.boxesReady ? lineState.lineBox(11, 1) : Qt.rect(0, 0, 0, 0)
                    label: "سطر مطبوع"
                }
                Row {
                    spacing: 20
                    Repeater {
                        model: ["default_light", "default_dark"]
                        BookPageView {
                            required property string modelData
                            readonly property var palette: cards.coverPalette(modelData === "default_dark")
                            width: 200
                            height: width * 680.315 / 481.89
                            page: 11
                            paper: palette.paper
                            ink: palette.ink
                            gold: palette.gold
                        }
                    }
                }
            }
        }
    }
    BookCardState { id: cards }
    BookReaderState {
        id: lineState
        Component.onCompleted: start()
    }

    Loader {
        anchors.fill: parent
        active: gallery.show === "contents"
        sourceComponent: BookReaderScreen {
            page: 60
            Component.onCompleted: opener.start()
            Timer {
                id: opener
                interval: 400
                onTriggered: parent.contentsSheet.open()
            }
        }
    }

    Loader {
        anchors.fill: parent
        active: gallery.show === "search"
        sourceComponent: BookSearchScreen {
            Component.onCompleted: field.text = "سبيل"
        }
    }

    Loader {
        anchors.fill: parent
        active: gallery.show === "offer"
        sourceComponent: Item {
            Component.onCompleted: BookScreens.openBookPage(this, 45)
        }
    }
}
