import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Library
import "LibraryIcons.js" as Icons

// The tafsir reader's screen: a book read whole, shown as its surah index, or, opened at an
// ayah (surah and ayah in the edition's numbering), as the per-ayah reader on that ayah's
// passage in this same route, so back returns to whoever opened it. While the book loads a
// spinner shows under the app bar; a book that cannot be read says so.
Rectangle {
    id: screen
    property string bookId: ""
    property int surah: 0
    property int ayah: 0
    // What a caller pushing by name may hand in; the app bar shows the book's own title.
    property string title: ""
    readonly property alias screenState: sst
    readonly property Item surahIndex: indexLoader.item
    readonly property Item inPlaceReader: readerLoader.item
    // The entry the per-ayah reader shows in place; -1 while there is none.
    property int readerIndex: -1

    objectName: "tafsirReaderScreen"
    color: AppTheme.current.scaffoldBackground
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    TafsirReaderScreenState {
        id: sst
        bookId: screen.bookId
        surah: screen.surah
        ayah: screen.ayah
        onReaderWanted: (index) => screen.readerIndex = index
        onNotice: (text) => AppToast.show(screen, text, { icon: Icons.glyph("info") })
    }

    // The per-ayah reader over the index; a book without entries says so instead.
    function openReader(index) {
        if (index < 0) {
            AppToast.show(screen, "لا يوجد تفسير في هذا الكتاب", { icon: Icons.glyph("info") })
            return
        }
        LibraryScreens.pushTafsirAyahReader(screen, sst, index)
    }
    function switchBook() {
        TafsirBookSwitcher.show(screen, sst.bookId).then(book => {
            if (book && book.id)
                sst.switchToBook(book.id)
        })
    }
    function openBookmarks() {
        TafsirReaderSheets.bookmarks(screen, sst).then(index => {
            if (typeof index === "number")
                screen.openReader(index)
        })
    }

    readonly property bool showsIndex: sst.status === "ready" && (!sst.opensAtAyah || sst.entryCount === 0)
    readonly property bool showsReader: sst.status === "ready" && screen.readerIndex >= 0

    // Loading and failure: the app bar over a spinner or the message.
    Item {
        anchors.fill: parent
        visible: !screen.showsIndex && !screen.showsReader
        GradientSliverAppBar {
            id: waitBar
            title: sst.bookTitle
        }
        BusyIndicator {
            objectName: "tafsirLoading"
            anchors.centerIn: parent
            visible: sst.status === "loading" || (sst.status === "ready" && !screen.showsIndex)
            running: visible
            palette.dark: AppColors.accent
        }
        Text {
            objectName: "tafsirFailed"
            anchors.centerIn: parent
            width: parent.width - 48
            visible: sst.status === "failed"
            text: "تعذّر تحميل التفسير. أعد فتح التطبيق بعد اكتمال التحديث."
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font.family: AppTheme.current.font.family
            font.pixelSize: 15
            color: AppColors.textSecondary
        }
    }

    Loader {
        id: indexLoader
        anchors.fill: parent
        active: screen.showsIndex && !screen.showsReader
        sourceComponent: TafsirSurahIndex {
            screenState: sst
            openAction: (index) => screen.openReader(index)
            switchAction: () => screen.switchBook()
            bookmarksAction: () => screen.openBookmarks()
        }
    }

    Loader {
        id: readerLoader
        anchors.fill: parent
        active: screen.showsReader
        focus: active
        sourceComponent: TafsirAyahReader {
            screenState: sst
            startIndex: screen.readerIndex
        }
    }
}
