import QtQuick
import QtTest
import Qirfa.Theme
import Qirfa.Layout
import Qirfa.Study
import Qirfa.StudyTools.Corpus

// The corpus screens over the sample corpus and mushaf at 1280 × 860, light and dark: the
// roots' letters and tiles, a root's header, forms filtering its place cards and a card
// opening its ayah, the names in their printed words, a name's places, the chapters and a
// chapter loading its next page as its list nears the end, its cards taken over by the rows
// further on; the bars' save buttons and the lists' banners going on from the last root, name
// or chapter.
TestCase {
    id: testCase
    name: "CorpusScreens"
    when: windowShown
    visible: true
    width: 1280
    height: 860

    readonly property string root: "كتب (عيّنة)"

    Component { id: rootsComponent; CorpusRootsScreen {} }
    Component { id: rootComponent; CorpusRootScreen {} }
    Component { id: namesComponent; CorpusNamesScreen {} }
    Component { id: namePlacesComponent; CorpusNamePlacesScreen {} }
    Component { id: chaptersComponent; NahwChaptersScreen {} }
    Component { id: chapterComponent; NahwChapterScreen {} }
    Component { id: cardComponent; CorpusPlaceCard {} }
    SignalSpy { id: chapterAnswers; signalName: "chapterChanged" }

    function findNamed(item, name) {
        if (!item)
            return null
        if (item.objectName === name && item.visible)
            return item
        const kids = item.children || []
        for (let i = 0; i < kids.length; ++i) {
            const found = findNamed(kids[i], name)
            if (found)
                return found
        }
        if (item.contentItem && item.contentItem !== item)
            return findNamed(item.contentItem, name)
        return null
    }
    // As findNamed, shown or not.
    function findMade(item, name) {
        if (!item)
            return null
        if (item.objectName === name)
            return item
        const kids = item.children || []
        for (let i = 0; i < kids.length; ++i) {
            const found = findMade(kids[i], name)
            if (found)
                return found
        }
        return null
    }
    function countNamed(item, prefix) {
        if (!item || !item.visible)
            return 0
        let n = item.objectName && item.objectName.startsWith(prefix) ? 1 : 0
        const kids = item.children || []
        for (let i = 0; i < kids.length; ++i)
            n += countNamed(kids[i], prefix)
        if (item.contentItem && item.contentItem !== item && item.contentItem.parent !== item)
            n += countNamed(item.contentItem, prefix)
        return n
    }
    function make(component, dark, properties) {
        corpusTest.prepare(dark)
        const props = Object.assign({ width: 1280, height: 860 }, properties || {})
        const screen = createTemporaryObject(component, testCase, props)
        verify(screen)
        return screen
    }
    function save(screen, name, dark) {
        wait(400)
        const image = grabImage(screen)
        image.save(testOutputDir + "/corpus_" + name + (dark ? "_dark" : "") + ".png")
    }
    function tap(item) {
        mouseClick(item, item.width / 2, item.height / 2)
    }

    function init_data() {
        return [{ tag: "light", dark: false }, { tag: "dark", dark: true }]
    }

    function test_roots(data) {
        const screen = make(rootsComponent, data.dark)
        tryVerify(() => screen.rootsState.letters.length > 20, 10000)
        compare(screen.rootsState.selected, screen.rootsState.letters[0])
        tryVerify(() => screen.rootsState.roots.length > 0, 10000)
        tryVerify(() => countNamed(screen, "corpusRoot-") === screen.rootsState.roots.length)
        const kaf = findNamed(screen, "corpusLetter-ك")
        verify(kaf)
        tap(kaf)
        compare(screen.rootsState.selected, "ك")
        tryVerify(() => findNamed(screen, "corpusRoot-" + testCase.root), 10000)
        verify(findNamed(screen, "corpusCredit").text.indexOf("عيّنة") >= 0)
        save(screen, "roots", data.dark)
    }

    function test_root(data) {
        const screen = make(rootComponent, data.dark, { root: testCase.root })
        tryVerify(() => screen.rootState.ready, 10000)
        compare(screen.title, "جذر «" + testCase.root + "»")
        verify(findNamed(screen, "corpusRootHeader").text.startsWith("ورد في "))
        const all = screen.rootState.entries.length
        verify(all > 10)
        tryVerify(() => findNamed(screen, "corpusPlaceCard"), 5000)
        tryVerify(() => findNamed(screen, "corpusPlaceAyah"), 5000)
        save(screen, "root", data.dark)

        const form = findNamed(screen, "corpusForm-1")
        verify(form)
        tap(form)
        tryVerify(() => screen.rootState.entries.length < all)
        verify(form.selected)
        tap(form)
        tryCompare(screen.rootState, "selectedForm", "")
        compare(screen.rootState.entries.length, all)

        const card = findNamed(screen, "corpusPlaceCard")
        tap(card)
        tryVerify(() => corpusTest.opened.length === 1)
        compare(corpusTest.opened[0], card.entry.surah + ":" + card.entry.ayah)
    }

    function test_typedAyahsOnly() {
        const screen = make(rootComponent, false, { root: testCase.root, printedAyahs: false })
        tryVerify(() => screen.rootState.ready, 10000)
        tryVerify(() => findNamed(screen, "corpusPlaceTypedAyah"), 5000)
        verify(!findNamed(screen, "corpusPlaceAyah"))
        tryVerify(() => findNamed(screen, "corpusPlaceTypedAyah").text.length > 0, 5000)
    }

    function test_names(data) {
        const screen = make(namesComponent, data.dark)
        tryVerify(() => screen.namesState.names.length > 3, 10000)
        tryVerify(() => countNamed(screen, "corpusName-") === screen.namesState.names.length)
        tryVerify(() => findNamed(screen, "corpusNamePrinted"), 10000)
        save(screen, "names", data.dark)
    }

    function test_namePlaces(data) {
        const screen = make(namePlacesComponent, data.dark,
                            { name: { id: 1, name: "موسى", description: "عيّنة: مواضع الكلمة بهذا الرسم", occurrences: 105 } })
        compare(screen.title, "موسى")
        tryVerify(() => screen.nameState.entries.length > 0, 10000)
        verify(findNamed(screen, "corpusNameHeader").text.indexOf("ورد في ") > 0)
        tryVerify(() => findNamed(screen, "corpusPlaceCard"), 5000)
        save(screen, "name_places", data.dark)
    }

    function test_chapters(data) {
        const screen = make(chaptersComponent, data.dark)
        tryVerify(() => screen.chaptersState.chapters.length > 0, 10000)
        tryVerify(() => findNamed(screen, "nahwChapter-1"))
        save(screen, "chapters", data.dark)
    }

    function test_chapterLoadsMoreWhileScrolling(data) {
        const screen = make(chapterComponent, data.dark, { chapterId: 1 })
        tryVerify(() => screen.chapterState.hasChapter, 10000)
        tryCompare(screen.chapterState, "busy", false, 10000)
        // The first page read 60 rows, the basmala of the opening surah among them.
        compare(screen.chapterState.entries.length, 59)
        verify(screen.title !== "قواعد النحو")
        verify(findNamed(screen, "nahwChapterText").text.indexOf("الشواهد في المصحف: ") >= 0)
        save(screen, "chapter", data.dark)
        screen.list.positionViewAtEnd()
        // The next page joins the end of the list: the cards already built stay.
        const last = screen.list.itemAtIndex(58)
        verify(last)
        tryVerify(() => screen.chapterState.entries.length >= 119, 10000)
        compare(screen.list.count, screen.chapterState.entries.length)
        verify(screen.list.itemAtIndex(58) === last)
    }

    // Cards leaving the list's reach take the rows further on. After a long scroll, a card
    // that took another row shows what a card made for its entry shows, and the pages went on
    // loading as the rows came.
    function test_reusedCardsShowTheirOwnEntry_data() {
        return [{ tag: "printed", printed: true }, { tag: "typed", printed: false }]
    }
    function test_reusedCardsShowTheirOwnEntry(data) {
        const screen = make(chapterComponent, false, { chapterId: 3, printedAyahs: data.printed })
        tryCompare(screen.chapterState, "busy", false, 10000)
        tryVerify(() => screen.list.count > 0, 10000)
        // The cards made for the first rows, and their rows.
        const made = []
        for (let i = 0; i < screen.list.count; ++i) {
            const item = screen.list.itemAtIndex(i)
            if (item)
                made.push({ item: item, index: i })
        }
        for (let step = 0; step < 60; ++step) {
            screen.list.contentY += 250
            waitForRendering(screen.list)
        }
        tryCompare(screen.chapterState, "busy", false, 10000)
        verify(screen.chapterState.entries.length > 120)
        // A card made for one row that now holds another was taken over.
        const reused = made.filter(m => m.item.index !== m.index).length
        let checked = 0
        for (let i = 0; i < screen.list.count; ++i) {
            const card = screen.list.itemAtIndex(i)
            if (!card || !card.isCard)
                continue
            const fresh = createTemporaryObject(cardComponent, testCase, {
                width: card.width, entry: card.entry, places: screen.places,
                printedAyah: data.printed, accent: card.accent, opacity: 0
            })
            tryVerify(() => fresh.typedAyah.length > 0 && card.typedAyah === fresh.typedAyah, 5000,
                      "the ayah text of " + card.entry.surah + ":" + card.entry.ayah)
            compare(findNamed(card, "corpusPlaceHeader").text, findNamed(fresh, "corpusPlaceHeader").text)
            compare(JSON.stringify(card.marks), JSON.stringify(fresh.marks))
            // Either may still be printing its marked words: both settle on the same.
            tryVerify(() => fresh.marksPrinted === card.marksPrinted, 5000,
                      "the marked words of " + card.entry.surah + ":" + card.entry.ayah)
            if (data.printed) {
                // A card out of the view may still be making its ayah between frames.
                let ayah = null
                tryVerify(() => (ayah = findNamed(card, "corpusPlaceAyah")) !== null, 5000,
                          "the printed ayah of " + card.entry.surah + ":" + card.entry.ayah)
                compare(ayah.surah + ":" + ayah.ayah, card.entry.surah + ":" + card.entry.ayah)
            }
            tryVerify(() => Math.abs(card.height - fresh.height) < 0.5, 5000,
                      "the height of " + card.entry.surah + ":" + card.entry.ayah + ": " + card.height + " against " + fresh.height)
            ++checked
        }
        verify(checked > 0)
        verify(reused > 0)
        save(screen, data.printed ? "chapter_scrolled" : "chapter_scrolled_typed", false)
    }

    // Cards coming into the list's reach make their ayahs between frames, and every card in
    // the view has its ayah, whether the list steps, jumps or goes back up.
    function test_cardsInViewHaveTheirAyahs_data() {
        return [{ tag: "printed", printed: true }, { tag: "typed", printed: false }]
    }
    function test_cardsInViewHaveTheirAyahs(data) {
        const screen = make(chapterComponent, false, { chapterId: 3, printedAyahs: data.printed })
        tryCompare(screen.chapterState, "busy", false, 10000)
        tryVerify(() => screen.list.count > 0, 10000)
        const list = screen.list
        let made = 0
        const seen = new Set()
        function check(when) {
            for (let i = 0; i < list.count; ++i) {
                const row = list.itemAtIndex(i)
                if (!row || !row.isCard || row.pooled)
                    continue
                const loader = findNamed(row, "corpusPlaceAyahLoader")
                verify(loader, "the ayah of row " + i)
                if (row.inView())
                    compare(loader.status, Loader.Ready, "row " + i + " in the view " + when)
                if (loader.status === Loader.Ready && loader.asynchronous && !seen.has(loader)) {
                    seen.add(loader)
                    ++made
                }
            }
        }
        check("at first")
        const steps = [40, 40, 40, 40, 40, 40, 40, 40, 700, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40,
                       1500, 40, 40, 40, 40, 40, 40, 40, 40, 40, -900, -40, -40, -40, -40, -40, -40, 40, 40, 40]
        for (let s = 0; s < steps.length; ++s) {
            list.contentY = Math.max(list.originY, list.contentY + steps[s])
            check("as it moved by " + steps[s])
            waitForRendering(list)
            check("a frame on")
        }
        // Some were made ahead of the view, between frames.
        verify(made > 0, "cards made ahead: " + made)
    }

    // A row that is not a card, or that its list keeps aside, leaves the scene and keeps
    // what it last showed; taken by a card again, it shows that card.
    function test_cardLeavesTheSceneWhileNotShown_data() {
        return [
            { tag: "an empty place of the run", next: { card: false }, pooled: false, height: 0 },
            { tag: "kept aside by its list", next: null, pooled: true, height: -1 }
        ]
    }
    function test_cardLeavesTheSceneWhileNotShown(data) {
        const card = createTemporaryObject(cardComponent, testCase, {
            width: 400, printedAyah: false,
            entry: { card: true, surah: 2, ayah: 255, words: "ٱللَّهُ", marks: [] }
        })
        const words = findNamed(card, "corpusPlaceWords")
        compare(words.text, "ٱللَّهُ")
        compare(card.children.length, 1)
        verify(card.height > 0)
        if (data.next)
            card.entry = data.next
        card.pooled = data.pooled
        compare(card.children.length, 0)
        if (data.height >= 0)
            compare(card.height, data.height)
        compare(words.text, "ٱللَّهُ")
        card.pooled = false
        card.entry = { card: true, surah: 1, ayah: 2, words: "ٱلْحَمْدُ", marks: [] }
        compare(card.children.length, 1)
        compare(findNamed(card, "corpusPlaceWords"), words)
        compare(words.text, "ٱلْحَمْدُ")
        verify(card.height > 0)
    }

    // A row makes its card only once it shows one, and keeps it: the empty places of a run
    // are bare rows, whether made so or taken over by a card and back.
    function test_aRowMakesItsCardOnlyOnceItShowsOne_data() {
        const empty = { card: false }
        const fatiha = { card: true, surah: 1, ayah: 2, words: "ٱلْحَمْدُ", marks: [] }
        const kursi = { card: true, surah: 2, ayah: 255, words: "ٱللَّهُ", marks: [] }
        return [
            { tag: "empty places only", entries: [empty, empty], card: false, inScene: false },
            { tag: "an empty place, then a card", entries: [empty, fatiha], card: true, inScene: true },
            { tag: "a card, then empty places", entries: [kursi, empty, empty], card: true, inScene: false },
            { tag: "a card, an empty place, a card", entries: [kursi, empty, fatiha], card: true, inScene: true, same: true }
        ]
    }
    function test_aRowMakesItsCardOnlyOnceItShowsOne(data) {
        const row = createTemporaryObject(cardComponent, testCase, { width: 400, printedAyah: false, entry: data.entries[0] })
        let first = row.cardItem
        for (let i = 1; i < data.entries.length; ++i) {
            row.entry = data.entries[i]
            if (!first)
                first = row.cardItem
        }
        compare(row.cardItem !== null, data.card)
        compare(row.children.length, data.inScene ? 1 : 0)
        compare(row.height > 0, data.inScene)
        if (data.same)
            verify(row.cardItem === first)
        if (data.inScene) {
            const last = data.entries[data.entries.length - 1]
            compare(findNamed(row, "corpusPlaceWords").text, last.words)
        }
    }

    // In a chapter whose places run several to an ayah, the rows of the runs' further places
    // that the list makes hold no card.
    function test_aChaptersEmptyPlacesHoldNoCard() {
        const screen = make(chapterComponent, false, { chapterId: 3 })
        tryCompare(screen.chapterState, "busy", false, 10000)
        tryVerify(() => screen.list.count > 0, 10000)
        let bare = 0
        for (let i = 0; i < screen.list.count; ++i) {
            const row = screen.list.itemAtIndex(i)
            if (!row)
                continue
            if (row.isCard)
                verify(row.cardItem !== null, "the card of row " + i)
            else if (row.cardItem === null)
                ++bare
        }
        verify(bare > 0, "bare rows: " + bare)
    }

    // The words of the cards a page of places brings are cut ahead as the page comes, before
    // the list makes those cards: the first page's, then the next page's as the list nears its end.
    function test_cardsWordsAreCutAheadAsTheirPageComes() {
        corpusTest.forgetWordOutlines()
        const screen = make(chapterComponent, false, { chapterId: 3 })
        tryCompare(screen.chapterState, "busy", false, 10000)
        tryVerify(() => screen.list.count > 0, 10000)
        let first = 0
        tryVerify(() => (first = corpusTest.wordsCutAhead()) > 0, 10000)
        const rows = screen.list.count
        screen.list.positionViewAtEnd()
        tryVerify(() => screen.list.count > rows, 10000)
        tryVerify(() => corpusTest.wordsCutAhead() > first, 10000)
    }

    // The printed ayah of a card draws its marked words in the accent and the others in the
    // ink: the first cards, and cards reused for rows further on.
    function test_markedWordsShowInTheAccent_data() {
        return [{ tag: "first cards", scroll: 0 }, { tag: "reused cards", scroll: 6000 }]
    }
    function test_markedWordsShowInTheAccent(data) {
        const screen = make(chapterComponent, false, { chapterId: 3 })
        tryCompare(screen.chapterState, "busy", false, 10000)
        tryVerify(() => screen.list.count > 0, 10000)
        for (let y = 0; y < data.scroll; y += 250) {
            screen.list.contentY += 250
            waitForRendering(screen.list)
        }
        tryCompare(screen.chapterState, "busy", false, 10000)
        let checked = 0
        const list = screen.list
        for (let i = 0; i < list.count; ++i) {
            const row = list.itemAtIndex(i)
            if (!row || !row.isCard || row.pooled || !row.inView() || row.marks.length === 0)
                continue
            let ink = null
            tryVerify(() => (ink = findNamed(row, "printedAyahInk")) && ink.inkedWords > row.marks.length, 10000,
                      "the printed ayah of " + row.entry.surah + ":" + row.entry.ayah)
            const last = row.marks[row.marks.length - 1]
            for (let n = 1; n <= last + 1; ++n) {
                const accented = row.marks.indexOf(n) >= 0
                compare(!Qt.colorEqual(ink.inkOf(n), AppColors.textPrimary), accented,
                        row.entry.surah + ":" + row.entry.ayah + " word " + n + " in " + ink.inkOf(n))
            }
            ++checked
        }
        verify(checked > 0)
    }

    function test_savingFromTheBar_data() {
        return [
            { tag: "root", component: rootComponent, properties: { root: testCase.root },
              key: "roots " + testCase.root },
            { tag: "name", component: namePlacesComponent,
              properties: { name: { id: 1, name: "موسى", occurrences: 105 } }, key: "names 1" },
            { tag: "chapter", component: chapterComponent, properties: { chapterId: 1 }, key: "nahw 1" },
        ]
    }
    function test_savingFromTheBar(data) {
        const screen = make(data.component, false, data.properties)
        let button = null
        tryVerify(() => (button = findNamed(screen, "corpusSave")), 10000)
        const place = button.current
        compare(place.tool + " " + place.key, data.key)
        verify(!StudyPlaceMarks.isSaved(place))
        tap(button)
        tryVerify(() => StudyPlaceMarks.isSaved(place), 2000)
        verify(button.saved)
        tap(button)
        tryVerify(() => !StudyPlaceMarks.isSaved(place), 2000)
    }

    // A chapter the database lacks has nothing to save.
    function test_aMissingChapterHasNoSaveButton() {
        const screen = make(chapterComponent, false, { chapterId: 999999 })
        chapterAnswers.clear()
        chapterAnswers.target = screen.chapterState
        tryCompare(screen.chapterState, "busy", false, 10000)
        // The chapter's answer (none) has come.
        tryVerify(() => chapterAnswers.count > 0, 10000)
        verify(!screen.chapterState.hasChapter)
        verify(!findNamed(screen, "corpusSave"))
    }

    function test_listsGoOnFromTheLastPlace_data() {
        return [
            { tag: "roots", list: rootsComponent, detail: rootComponent, properties: { root: testCase.root },
              key: "roots " + testCase.root },
            { tag: "names", list: namesComponent, detail: namePlacesComponent,
              properties: { name: { id: 1, name: "موسى", occurrences: 105 } }, key: "names 1" },
            { tag: "nahw", list: chaptersComponent, detail: chapterComponent, properties: { chapterId: 1 },
              key: "nahw 1" },
        ]
    }
    function test_listsGoOnFromTheLastPlace(data) {
        corpusTest.forgetVisits()
        const before = make(data.list, false)
        // Once the list's head has made its banner, the banner shows nothing.
        let made = null
        tryVerify(() => (made = findMade(before.list.headerItem, "studyResumeBanner")) !== null, 5000)
        verify(!made.shown)
        verify(!findNamed(before, "studyResumeBanner"))
        before.destroy()

        const detail = make(data.detail, false, data.properties)
        tryVerify(() => !!StudyPlaceMarks.lastIn(data.tag).place, 10000)
        detail.destroy()

        const screen = make(data.list, false)
        let banner = null
        tryVerify(() => (banner = findNamed(screen, "studyResumeBanner")), 5000)
        compare(banner.last.place.tool + " " + banner.last.place.key, data.key)
        save(screen, data.tag + "_resume", false)
        tap(banner)
        compare(corpusTest.reopened, [data.key])
    }
}
