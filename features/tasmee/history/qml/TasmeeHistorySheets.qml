import QtQuick
import Qirfa.Kit

// The history's two sheets: a sitting at 0.68 (0.4 to 0.94) and a spot at 0.56 (0.35 to 0.92).
// Each stops the history's player once it has closed, however it closed; a unit tapped in the
// sitting sheet closes it, then the spot opens; the spot's open button closes it, then opens
// the ayah.
QtObject {
    id: sheets
    property Item context: null
    property var history: null
    // What the sheet being built shows.
    property var shownSitting: ({})
    property var shownSpot: ({})
    property int openCount: 0

    property Component sittingSheet: Component {
        TasmeeSittingSheet {
            sitting: sheets.shownSitting
            player: sheets.history ? sheets.history.player : null
            onUnitChosen: unit => sheets.afterClose = { unit: unit }
        }
    }
    property Component spotSheet: Component {
        TasmeeSpotSheet {
            spot: sheets.shownSpot
            player: sheets.history ? sheets.history.player : null
            onOpenAyah: sheets.afterClose = { spot: sheets.shownSpot }
        }
    }
    // What to open once the sheet has gone: { unit } for a unit's spot, { spot } for its ayah.
    // Kept as data, not as a function: a function made in the sheet's content would run after
    // that content is destroyed, and its names no longer resolve then.
    property var afterClose: null

    function closed() {
        openCount = Math.max(0, openCount - 1)
        if (history)
            history.stopPlayer()
        const then = afterClose
        afterClose = null
        if (!then || !history)
            return
        if (then.unit)
            history.openSpotFromUnit(then.unit)
        else if (then.spot)
            history.openAyah(then.spot.surah, then.spot.ayah, then.spot.page)
    }

    function showSitting(sitting) {
        shownSitting = sitting
        openCount += 1
        return Kit.showAdaptiveSheet(context, 0.68, { builder: sittingSheet, minSize: 0.4, maxSize: 0.94 })
            .then(() => sheets.closed())
    }
    function showSpot(spot) {
        shownSpot = spot
        openCount += 1
        return Kit.showAdaptiveSheet(context, 0.56, { builder: spotSheet, minSize: 0.35, maxSize: 0.92 })
            .then(() => sheets.closed())
    }
}
