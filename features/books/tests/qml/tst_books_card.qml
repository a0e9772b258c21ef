import QtQuick
import QtTest
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Books

// The book card as a book list shows it, over a loopback content service with the sample pack:
// the offer with the size, a cancelled first download back to the offer with no failure, the
// download to the installed row and the cover, the tap that opens the reader, a cancelled
// update back to the installed row, and the removal after its confirmation.
Item {
    id: root
    width: 480
    height: 400
    property var pushedComponent: null

    Connections {
        target: booksTest
        function onPushed(screen, props) { root.pushedComponent = screen }
    }
    Component {
        id: cardComponent
        BookLibraryCard { x: 16; y: 16; width: root.width - 32 }
    }

    TestCase {
        name: "BookLibraryCard"
        when: windowShown
        property var card: null
        property int failures: 0

        function initTestCase() {
            if (!sampleAssets)
                skip("sample assets not built (scripts/test builds them)")
            booksTest.serveSample()
            card = cardComponent.createObject(root)
            card.cardState.downloadFailed.connect(() => failures++)
        }
        function cleanupTestCase() {
            if (card)
                card.destroy()
        }

        function grab(name) {
            // Waits for the grab's answer: a grab still pending when the test ends is never freed.
            let saved = false
            verify(card.grabToImage(result => { result.saveToFile(testOutputDir + "/" + name + ".png"); saved = true }))
            tryVerify(() => saved, 10000)
        }

        function test_1_cancellingTheFirstDownloadReturnsToTheOffer() {
            compare(card.cardState.kind, "offer")
            tryVerify(() => card.cardState.statusText.indexOf("م.ب") > 0)
            verify(findChild(card, "book-card-offer").visible)
            verify(findChild(card, "bookCardBoard").visible)
            grab("books_card_offer")
            mouseClick(findChild(card, "book-card-download"))
            tryCompare(card.cardState, "kind", "downloading")
            verify(findChild(card, "book-card-downloading").visible)
            mouseClick(findChild(card, "bookCardCancel"))
            tryCompare(card.cardState, "kind", "offer")
            verify(card.cardState.statusText.indexOf("تعذّر") < 0)
            compare(card.cardState.buttonLabel, "تنزيل")
            wait(100)
            compare(failures, 0) // a cancel shows no snack bar
        }

        function test_2_theDownloadShowsTheCoverAndOpens() {
            mouseClick(findChild(card, "book-card-download"))
            tryCompare(card.cardState, "kind", "downloading")
            wait(200)
            grab("books_card_downloading")
            tryCompare(card.cardState, "kind", "installed", 60000)
            verify(findChild(card, "book-card-installed").visible)
            verify(findChild(card, "book-card-delete").visible)
            verify(!findChild(card, "bookCardBoard").visible)
            const cover = findChild(card, "bookCardCoverPage")
            tryVerify(() => cover.ready, 20000)
            grab("books_card_installed")
            mouseClick(card, 100, 30)
            tryVerify(() => root.pushedComponent !== null)
            verify(String(root.pushedComponent.url).indexOf("BookReaderScreen") > 0)
        }

        function test_3_cancellingAnUpdateKeepsTheBook() {
            card.pack.startDownload()
            tryCompare(card.cardState, "kind", "downloading")
            mouseClick(findChild(card, "bookCardCancel"))
            tryCompare(card.cardState, "kind", "installed")
            compare(failures, 0)
        }

        function test_4_removingAfterTheConfirmation() {
            mouseClick(findChild(card, "book-card-delete"))
            let route = null
            tryVerify(() => (route = KitWindow.topRoute()) !== null)
            compare(route.title, "حذف «إنباء الغمر»؟")
            tryCompare(route, "progress", 1)
            mouseClick(findChild(route.contentItem, "alertAction1"))
            tryCompare(card.cardState, "kind", "offer")
            verify(findChild(card, "bookCardBoard").visible)
        }
    }
}
