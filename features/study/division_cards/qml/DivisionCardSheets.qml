pragma Singleton
import QtQuick
import Qirfa.Kit

// The division cards' presenter. C++ (DivisionCardSheets) makes a card and calls
// openSurahCard or openThumnCard; the body takes the card when it is made, and the sheet's
// answer (a button's {key, thumn}, or nothing) goes back to the card once the sheet has closed.
QtObject {
    property var pending: null
    // The body of the open sheet (tests drive it), else null.
    property var openedBody: null
    // Made on first use: naming the bodies' types here would make the module depend on itself.
    property Component surahBodyMade: null
    property Component thumnBodyMade: null

    function takeCard() {
        const card = pending
        pending = null
        return card
    }

    function open(context, card, builder, initial, min, max) {
        pending = card
        return Kit.showAdaptiveSheet(context, initial, { builder: builder, minSize: min, maxSize: max })
            .then(answer => {
                if (answer && answer.key)
                    card.closed(answer.key, answer.thumn || 0)
                else
                    card.closed(undefined, 0)
            })
    }

    function openSurahCard(context, card) {
        if (!surahBodyMade)
            surahBodyMade = Qt.createComponent("SurahCardBody.qml")
        return open(context, card, surahBodyMade, 0.42, 0.32, 0.7)
    }

    function openThumnCard(context, card) {
        if (!thumnBodyMade)
            thumnBodyMade = Qt.createComponent("ThumnCardBody.qml")
        return open(context, card, thumnBodyMade, 0.5, 0.36, 0.8)
    }
}
