pragma Singleton
import QtQuick
import Qirfa.Kit
import Qirfa.Library

// The tafsir book switcher: `show(context, currentBookId)` loads the books offered, opens
// "اختر التفسير" at 0.62 of the height and settles with the book chosen when it differs from
// the current one (remembered as the last chosen book), else null. Its "more books" row opens
// the tafsir packs screen and settles with null. No books, or the view gone: null, nothing shown.
QtObject {
    property var pendingBooks: []
    property string pendingCurrent: ""
    // Made on first use: a type of this module named in its own singleton would make a cycle.
    property Component sheetMade: null

    function show(context, currentBookId) {
        return new Promise((resolve) => {
            TafsirSwitcherSupport.loadBooks((books) => {
                if (!context || !books || books.length === 0) {
                    resolve(null)
                    return
                }
                pendingBooks = books
                pendingCurrent = currentBookId || ""
                if (!sheetMade)
                    sheetMade = Qt.createComponent("TafsirBookSwitcherSheet.qml")
                Kit.showAdaptiveSheet(context, 0.62, { builder: sheetMade }).then((book) => {
                    if (book && book.id === TafsirSwitcherSupport.moreBooksId()) {
                        if (context)
                            LibraryScreens.openLibraryPacks(context, "tafsir")
                        resolve(null)
                    } else if (book && book.id && book.id !== currentBookId) {
                        TafsirSwitcherSupport.remember(book.id)
                        resolve(book)
                    } else {
                        resolve(null)
                    }
                })
            })
        })
    }
}
