import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Quran.Reader
import Qirfa.Quran.TrayTools
import Qirfa.Library

// What a leaf's cards ask of the view besides their own sheets (the surah and thumun cards
// open through the study sheets' openers): the tafsir choices, whose chosen book opens the
// tafsir reader at the card's ayah.
Item {
    id: host
    required property LeafPageCards cards
    // The item the sheets are shown over.
    required property Item context

    Connections {
        target: host.cards
        function onTafsirChoicesWanted(surah, ayah, books) {
            TafsirChoices.show(host.context, TafsirChoices.books(books)).then(book => {
                if (book && book.id)
                    LibraryScreens.openTafsirReader(host.context, book.id, surah, ayah)
            })
        }
    }
}
