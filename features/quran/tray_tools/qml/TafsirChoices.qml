pragma Singleton
import QtQuick
import Qirfa.Kit

// The tafsir choices for an ayah: `books(index)` keeps the library's available tafsir books
// with the easy tafsir first and the rest by their sort order; `show(context, books)` opens
// the sheet 0.6 of the height and settles with the chosen book (undefined when dismissed).
QtObject {
    property var pendingBooks: []
    // Made on first use: a type of this module named in its own singleton would make a cycle.
    property Component sheetMade: null

    function books(index) {
        const list = (index || []).filter(b => b.type === "tafsirBook" && b.status === "available")
        return list.sort((a, b) => {
            if (a.id === "tafsir_muyassar") return -1
            if (b.id === "tafsir_muyassar") return 1
            return (a.sort_order || 0) - (b.sort_order || 0)
        })
    }
    function show(context, books) {
        pendingBooks = books || []
        if (!sheetMade)
            sheetMade = Qt.createComponent("TafsirChoicesSheet.qml")
        return Kit.showAdaptiveSheet(context, 0.6, { builder: sheetMade })
    }
}
