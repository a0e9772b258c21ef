import QtQuick
import QtTest
import Qirfa.Quran.Tray
import Qirfa.Quran.TrayTools
import Qirfa.Quran.Study
import Qirfa.Settings

// The grammar, word meanings and gharib cards in the tray over the study content the tests
// set: each
// card's loading, empty (or unavailable) and content states, what it copies and opens, the
// compact tray's merged cards with a tab per member, and the answers for an ayah the tray has
// left dropped. Screens saved beside the test binary in light and dark.
TestCase {
    id: testCase
    name: "StudyCardViews"
    when: windowShown
    visible: true
    width: 700
    height: 900

    // Sections by their TraySection index.
    readonly property int tafsir: 0
    readonly property int irab: 4
    readonly property int meanings: 5
    readonly property int sarf: 6
    readonly property int nuzha: 15
    readonly property string ayahText: "ٱللَّهُ لَآ إِلَٰهَ إِلَّا هُوَ ٱلۡحَيُّ ٱلۡقَيُّومُۚ لَا تَأۡخُذُهُۥ سِنَةٞ وَلَا نَوۡمٞۚ"
    property var copied: []

    Component {
        id: pageComponent
        Rectangle {
            id: page
            property alias tray: trayItem
            color: trayItem.kit.dark ? "#16181b" : "#f6efe0"
            AyahActionCarouselOverlay {
                id: trayItem
                anchors.fill: parent
                windowSize: Qt.size(page.width, page.height)
                anchorRect: Qt.rect(page.width / 2 - 26, 274, 52, 52)
                ayahLineRects: [Qt.rect(28, 285, page.width - 56, 30)]
                property int askedDetent: 0
                property var askedHeight: null
                roomAsked: (detent, heldHeight) => { askedDetent = detent; askedHeight = heldHeight }
                hostRoom: cardsHooks.plan(Qt.size(width, height), ayahLineRects, anchorRect, askedDetent,
                                            askedHeight, compact, inSpread, panelWidth)
                surah: 2
                ayah: 255
                surahName: "البقرة"
                ayahText: testCase.ayahText
                dismiss: () => {}
                copyText: (text, toast) => { testCase.copied.push([text, toast]) }
            }
        }
    }

    function init() {
        cardsHooks.reset()
        cardsHooks.clearPushed()
        cardsHooks.setEasternDigits(false)
        cardsHooks.setDark(false)
        copied = []
    }
    function cleanup() {
        StudyTextScale.set(1)
        cardsHooks.reset()
        cardsHooks.setEasternDigits(false)
        TrayTools.chooseMode(1)
    }

    function find(item, name) {
        if (!item)
            return null
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = find(item.children[i], name)
            if (found)
                return found
        }
        return null
    }
    function findVisible(item, name) {
        if (!item || !item.visible)
            return null
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = findVisible(item.children[i], name)
            if (found)
                return found
        }
        return null
    }
    function findAllVisible(item, name, out) {
        if (!item || !item.visible)
            return out
        if (item.objectName === name)
            out.push(item)
        for (let i = 0; i < item.children.length; ++i)
            findAllVisible(item.children[i], name, out)
        return out
    }

    // The tray in the mode asked (0 compact, 1 full), on the card of the tool.
    function openOn(mode, tool, width, height) {
        TrayTools.chooseMode(mode)
        const page = createTemporaryObject(pageComponent, testCase, { width: width || 700, height: height || 900 })
        tryCompare(page.tray, "presence", 1, 3000)
        const state = page.tray.overlay
        // Opened as the first card's tile opens it (a merged member on its tab).
        let number = -1
        for (let t = 0; t < 23; ++t)
            if (TrayTools.name(t) === tool)
                number = t
        verify(number >= 0, tool)
        state.openTool(number)
        tryVerify(() => state.cardIndex > 0 && state.tools[state.cardIndex - 1] !== undefined, 3000)
        return page
    }
    function cardOf(page, name) {
        tryVerify(() => findVisible(page, name) !== null, 3000)
        return findVisible(page, name)
    }
    function save(page, tag) {
        wait(80)
        grabImage(page).save(testOutputDir + "/study_card_" + tag + "_light.png")
        cardsHooks.setDark(true)
        wait(80)
        grabImage(page).save(testOutputDir + "/study_card_" + tag + "_dark.png")
        cardsHooks.setDark(false)
    }

    // The i'rab: loading, then the text with its escaped line breaks made real and its source
    // line; the copy keeps the stored text; the reader gets one right-to-left section; none
    // for the ayah says so.
    function test_irabCard() {
        cardsHooks.hold(irab, true)
        cardsHooks.set(irab, "عيّنة: إعراب أول\\nإعراب ثانٍ")
        const page = openOn(1, "irab")
        const card = cardOf(page, "studyIrabCard")
        verify(findVisible(card, "studyCardLoading") !== null)
        cardsHooks.hold(irab, false)
        cardsHooks.release(irab)
        tryVerify(() => card.hasText)
        compare(findVisible(card, "studyIrabText").plain, "عيّنة: إعراب أول\nإعراب ثانٍ")
        verify(findVisible(card, "studyIrabSource").text.startsWith("المصدر: "))
        save(page, "irab_full")

        const copy = findVisible(card, "studyIrabCopy")
        verify(copy !== null)
        copy.onTap()
        compare(copied.length, 1)
        compare(copied[0][0], "عيّنة: إعراب أول\\nإعراب ثانٍ")
        compare(copied[0][1], "تم نسخ الإعراب")
        card.openReader()
        const pushed = cardsHooks.pushed()
        compare(pushed.length, 1)
        const p = pushed[0].properties
        compare(pushed[0].file, "AyahCardReaderScreen.qml")
        compare(p.title, "إعراب")
        compare(p.sections.length, 1)
        compare(p.sections[0].body, "عيّنة: إعراب أول\nإعراب ثانٍ")
        compare(p.sections[0].direction, "rtl")
        verify(p.sections[0].source.length > 0)

        cardsHooks.set(irab, null)
        cardsHooks.notify(irab)
        tryVerify(() => findVisible(card, "studyCardEmpty") !== null)
        compare(findVisible(card, "studyCardEmpty").message, "لا يتوفر إعراب لهذه الآية")
        compare(findVisible(card, "trayExpandButton"), null)
    }

    // The sarf entries: a panel each with its label and its range in the setting's digits,
    // the books counted (two books of three entries), the reader's sections; none: its empty
    // line.
    function test_sarfCard() {
        cardsHooks.setEasternDigits(true)
        cardsHooks.set(sarf, [
            { text: "عيّنة: الأول", bookName: "عيّنة", bookAuthor: "عيّنة", bookLabel: "", rangeFrom: 3, rangeTo: 5 },
            { text: "عيّنة: الثاني", bookName: "عيّنة ثانية", bookAuthor: "عيّنة", bookLabel: "", rangeFrom: null, rangeTo: null },
            { text: "<b>عيّنة</b>: الثالث", bookName: "عيّنة", bookAuthor: null, bookLabel: "", rangeFrom: 4, rangeTo: 4 }
        ])
        const page = openOn(1, "sarf")
        const card = cardOf(page, "studySarfCard")
        tryVerify(() => card.hasEntries)
        const panels = findAllVisible(card, "studySarfPanel", [])
        compare(panels.length, 3)
        compare(find(panels[0], "studySarfRange").text, "الآيات من ٣ إلى ٥")
        compare(findVisible(panels[1], "studySarfRange"), null)
        compare(findAllVisible(panels[2], "studySarfText", [])[0].plain, "عيّنة: الثالث")
        compare(findVisible(card, "studySarfBookCount").text, "كتابان")
        save(page, "sarf_full")

        card.openReader()
        const p = cardsHooks.pushed()[0].properties
        compare(p.title, "مشكل الإعراب")
        compare(p.sections.length, 3)
        compare(p.sections[0].heading, "الآيات من ٣ إلى ٥")
        compare(p.sections[0].source, "عيّنة، عيّنة")
        compare(p.sections[2].source, "عيّنة")

        cardsHooks.set(sarf, [])
        cardsHooks.notify(sarf)
        tryVerify(() => findVisible(card, "studyCardEmpty") !== null)
        compare(findVisible(card, "studyCardEmpty").message, "لا يتوفر إعراب لهذه الآية في قاعدة البيانات")
        compare(findVisible(card, "studySarfBookCount"), null)
    }

    // The compact tray merges the two: a tab per tool, the i'rab's text on the first while the
    // sarf still loads on the second.
    function test_mergedGrammarCard() {
        cardsHooks.set(irab, "عيّنة: إعراب الآية")
        cardsHooks.hold(sarf, true)
        cardsHooks.set(sarf, [{ text: "عيّنة: نص", bookName: "عيّنة", bookAuthor: "عيّنة", rangeFrom: 1, rangeTo: 2 }])
        const page = openOn(0, "irab")
        tryVerify(() => findVisible(page, "trayMergedTabs") !== null, 3000)
        verify(findVisible(page, "tab-irab") !== null)
        verify(findVisible(page, "tab-sarf") !== null)
        const part = cardOf(page, "studyIrabCard")
        verify(part.partMode)
        tryVerify(() => part.hasText)
        verify(findVisible(part, "studyIrabSource") !== null)
        save(page, "irab_compact")
        const state = page.tray.overlay
        state.selectMergedTab(4, 1)
        const sarfPart = cardOf(page, "studySarfCard")
        verify(findVisible(sarfPart, "studyCardLoading") !== null)
        cardsHooks.release(sarf)
        tryVerify(() => sarfPart.hasEntries)
        save(page, "sarf_compact")
    }

    // The meanings grouped by word, each gloss under its book's chip, counted in the head; a
    // word the ayah does not have typed, not printed; the data missing says so; none: its
    // empty line.
    function test_wordMeaningsCard() {
        cardsHooks.set(meanings, { missing: false, entries: [
            { word: "ٱللَّهُ", meaning: "عيّنة: الأول", bookName: "غريب القرآن في شرح الألفاظ", bookAuthor: "عيّنة" },
            { word: "الله", meaning: "عيّنة: الأول", bookName: "غريب القرآن في شرح الألفاظ", bookAuthor: "عيّنة" },
            { word: "اللـه", meaning: "عيّنة: الأول", bookName: "كتاب آخر", bookAuthor: null },
            { word: "كلمة غائبة", meaning: "عيّنة: الثاني", bookName: null, bookAuthor: null }
        ] })
        const page = openOn(1, "wordMeanings")
        const card = cardOf(page, "studyWordMeaningsCard")
        tryVerify(() => card.hasGroups)
        // The groups after the first are made over the next frames: a group can be found
        // before its chips are made.
        const chipsOf = group => findAllVisible(group, "studyMeaningChip", [])
        tryVerify(() => {
            const shown = findAllVisible(card, "studyMeaningGroup", [])
            return shown.length === 2 && chipsOf(shown[0]).length === 2 && chipsOf(shown[1]).length === 1
        })
        const groups = findAllVisible(card, "studyMeaningGroup", [])
        const chips = chipsOf(groups[0])
        compare(chips[0].children[0].text, "غريب القرآن")
        compare(findAllVisible(groups[1], "studyMeaningChip", [])[0].children[0].text, "مصدر")
        compare(findVisible(card, "studyMeaningsCount").text, "كلمتان")
        verify(find(groups[0], "studyMeaningWord").found)
        verify(!find(groups[1], "studyMeaningWord").found)
        verify(findVisible(groups[1], "studyMeaningTypedWord") !== null)
        save(page, "wordMeanings_full")

        card.openReader()
        const p = cardsHooks.pushed()[0].properties
        compare(p.title, "معاني الكلمات")
        compare(p.sections.length, 3)
        compare(p.sections[0].heading, "ٱللَّهُ")

        cardsHooks.set(meanings, { missing: true, entries: [] })
        cardsHooks.notify(meanings)
        tryVerify(() => findVisible(card, "studyCardUnavailable") !== null)
        compare(findVisible(card, "studyCardUnavailable").label, "الكلمات")
        save(page, "wordMeanings_missing")
        cardsHooks.set(meanings, { missing: false, entries: [] })
        cardsHooks.notify(meanings)
        tryVerify(() => findVisible(card, "studyCardEmpty") !== null)
        compare(findVisible(card, "studyCardEmpty").message, "لا تشرح كتب الغريب كلمات هذه الآية")
    }

    // The glossary's words with their levels; a form that differs shown under the meaning; a
    // level opens its book's article, a level without a book nothing; a failing load ends
    // empty.
    function test_nuzhaCard() {
        cardsHooks.set(nuzha, [
            { level: 2, word: "ٱلۡقَيُّومُ", form: "القيوم", meaning: "عيّنة: معنى", topicId: 12 },
            { level: 5, word: "سِنَةٞ", form: "سِنَةٞ", meaning: "عيّنة: آخر", topicId: 3 }
        ])
        const page = openOn(0, "nuzha")
        tryVerify(() => findVisible(page, "tab-nuzha") !== null, 3000)
        const card = cardOf(page, "studyNuzhaCard")
        tryVerify(() => card.entries.length === 2)
        const entries = findAllVisible(card, "nuzhaEntry", [])
        compare(entries.length, 2)
        verify(findVisible(entries[0], "nuzhaForm") !== null)
        compare(findVisible(entries[1], "nuzhaForm"), null)
        compare(find(entries[0], "nuzhaLevelText").text, "المستوى الثاني")
        compare(find(entries[1], "nuzhaLevelText").text, "المستوى 5")
        compare(findVisible(card, "studyNuzhaCount").text, "كلمتان")
        verify(findVisible(card, "nuzhaSource").text.startsWith("المصدر: "))
        save(page, "nuzha_compact")

        const level = find(entries[0], "nuzhaLevel")
        mouseClick(level)
        let pushed = cardsHooks.pushed()
        compare(pushed.length, 1)
        compare(pushed[0].file, "MawsuahArticleScreen.qml")
        const p = pushed[0].properties
        verify(p.collection.endsWith("nuzha_l2"))
        compare(p.topic, 12)
        compare(p.section, "غريب القرآن")
        compare(p.headingIndex, 0)
        verify(p.title.startsWith("سورة "))
        mouseClick(find(entries[1], "nuzhaLevel"))
        compare(cardsHooks.pushed().length, 1)

        cardsHooks.fail(nuzha)
        cardsHooks.notify(nuzha)
        tryVerify(() => findVisible(card, "studyCardEmpty") !== null)
        verify(!card.loading)
        compare(findVisible(card, "studyCardEmpty").message, "لا يذكر الكتاب من غريب هذه الآية شيئًا")
    }

    // An answer for the ayah the tray has left never reaches the card: it waits for the newer
    // ayah's own.
    function test_anAnswerForALeftAyahIsDropped() {
        cardsHooks.hold(nuzha, true)
        const page = openOn(1, "nuzha")
        verify(cardOf(page, "studyNuzhaCard").loading)
        cardsHooks.set(nuzha, [{ level: 1, word: "أ", form: "أ", meaning: "عيّنة: قديم", topicId: 1 }])
        page.tray.ayah = 256
        cardsHooks.release(nuzha)
        wait(50)
        // The walk went back to the first card: the glossary's card again, for the new ayah.
        page.tray.overlay.openTool(20)
        const again = cardOf(page, "studyNuzhaCard")
        verify(again.loading)
        compare(again.entries.length, 0)
        cardsHooks.set(nuzha, [{ level: 1, word: "ب", form: "ب", meaning: "عيّنة: جديد", topicId: 2 },
                                 { level: 1, word: "ج", form: "ج", meaning: "عيّنة: جديد", topicId: 3 }])
        cardsHooks.release(nuzha)
        tryVerify(() => again.entries.length === 2)
        verify(!again.loading)
        const loads = cardsHooks.loads().filter(l => l.section === nuzha)
        compare(loads[loads.length - 1].ayah, 256)
    }

    readonly property var threeBooks: [{ id: "tafsir_muyassar", title: "التفسير الميسر" },
                                       { id: "b", title: "تفسير الكتاب الثاني بعنوان طويل" },
                                       { id: "tafsir_mukhtasar", title: "المختصر في التفسير" }]

    // No book: no chips, no door to the tafsir under the ayahs, no reader; the missing-tafsir
    // text, whose tap opens nothing; the compact head's reader button disabled, no picker.
    function test_tafsirCardWithoutBooks() {
        cardsHooks.setTafsir([], {})
        let page = openOn(1, "tafsir")
        let card = cardOf(page, "studyTafsirCard")
        verify(!card.hasBooks)
        compare(findVisible(card, "tafsirChips"), null)
        compare(findVisible(card, "tafsirUnderAyahs"), null)
        compare(find(card, "trayStudyHead").onExpand, null)
        const missing = findVisible(card, "tafsirMissing")
        verify(missing !== null)
        compare(missing.plain, "لا يتوفر تفسير لهذه الآية في الكتاب المحدد.")
        mouseClick(missing)
        compare(cardsHooks.pushed().length, 0)

        page = openOn(0, "tafsir")
        card = cardOf(page, "studyTafsirCard")
        verify(findVisible(card, "tafsirHead") !== null)
        verify(!findVisible(card, "tafsirHeadExpand").enabled_)
        compare(findVisible(card, "tafsirPicker"), null)
        compare(findVisible(card, "tafsirHeadChips"), null)
    }

    // The full tray's chips: the first book chosen with its passage, its range above it and
    // its part tinted; another chip loads that book's; the short tafsir's extras show under
    // its passage only.
    function test_tafsirCardChips() {
        cardsHooks.setTafsir(threeBooks, { text: "أول الكلام {6} كلام الآية ثم ما بعده", range: "تفسير الآيات 5–7 معًا",
                                          focusStart: 11, focusEnd: 26 })
        cardsHooks.set(12, { benefits: [{ fromAyah: 6, toAyah: 6, texts: ["عيّنة: فائدة"] }], passage: null, surahAims: null })
        const page = openOn(1, "tafsir")
        const card = cardOf(page, "studyTafsirCard")
        tryVerify(() => card.hasText)
        compare(card.chosen, "tafsir_muyassar")
        verify(card.text.endsWith("[tafsir_muyassar]"))
        const chips = ["tafsir_muyassar", "b", "tafsir_mukhtasar"].map(id => findVisible(card, "tafsirChip-" + id))
        verify(chips.every(c => c !== null))
        verify(chips[0].selected && !chips[1].selected)
        const passage = findVisible(card, "tafsirPassage")
        compare(passage.heading, "تفسير الآيات 5–7 معًا")
        compare(passage.focusStart, 11)
        compare(passage.focusEnd, 26)
        compare(findVisible(card, "tafsirExtras"), null)
        verify(findVisible(card, "tafsirUnderAyahs") !== null)
        verify(findVisible(card, "studyTafsirAyahText") !== null)
        save(page, "tafsir_full")

        mouseClick(chips[1])
        tryCompare(card, "chosen", "b")
        tryVerify(() => card.text.endsWith("[b]"))
        verify(findVisible(card, "tafsirChip-b").selected)
        compare(findVisible(card, "tafsirExtras"), null)
        mouseClick(findVisible(card, "tafsirChip-tafsir_mukhtasar"))
        tryVerify(() => card.text.endsWith("[tafsir_mukhtasar]"))
        tryVerify(() => findVisible(card, "tafsirExtras") !== null)
        compare(findAllVisible(card, "mukhtasarBenefit", []).map(b => b.text), ["• عيّنة: فائدة"])
        compare(cardsHooks.pushed().length, 0)
        save(page, "tafsir_mukhtasar")

        // The rail's books menu: the same books, the chosen one checked; another chosen there
        // loads its passage; its copy entry copies the passage.
        const rail = card.kit.rail
        rail.openMenu("books", Qt.rect(10, 10, 40, 40))
        let entries = rail.menuEntries
        compare(entries.slice(0, 3).map(e => e.title), threeBooks.map(b => b.title))
        compare(entries.slice(0, 3).map(e => e.checked), [false, false, true])
        rail.tapEntry(0)
        tryCompare(card, "chosen", "tafsir_muyassar")
        tryVerify(() => card.text.endsWith("[tafsir_muyassar]"))
        rail.openMenu("books", Qt.rect(10, 10, 40, 40))
        entries = rail.menuEntries
        const copyAt = entries.findIndex(e => e.title === "نسخ التفسير")
        verify(copyAt > 0)
        rail.tapEntry(copyAt)
        compare(copied[copied.length - 1], [card.text, "تم نسخ التفسير"])
    }

    // The compact head: one book always the picker; many books the picker while their chips
    // do not fit, the chips once they do.
    function test_tafsirCompactHead_data() {
        return [
            { tag: "one book", books: [threeBooks[0]], width: 1400, chips: false },
            { tag: "many, narrow", books: threeBooks, width: 420, chips: false },
            { tag: "many, short titles", books: [threeBooks[0], { id: "b", title: "ب" }, { id: "c", title: "ج" }],
              width: 1400, chips: true },
        ]
    }
    function test_tafsirCompactHead(data) {
        cardsHooks.setTafsir(data.books, { text: "نص" })
        const page = openOn(0, "tafsir", data.width)
        const card = cardOf(page, "studyTafsirCard")
        tryVerify(() => card.hasBooks)
        tryVerify(() => (findVisible(card, "tafsirHeadChips") !== null) === data.chips)
        compare(findVisible(card, "tafsirPicker") !== null, !data.chips)
        if (!data.chips) {
            const picker = findVisible(card, "tafsirPicker")
            compare(picker.Accessible.name, "كتاب التفسير: التفسير الميسر")
            compare(findVisible(card, "tafsirPickerTitle").text, "التفسير الميسر")
        }
        verify(findVisible(card, "tafsirHeadExpand").enabled_)
        if (data.tag === "many, narrow")
            save(page, "tafsir_compact")
    }

    // A compact tray too short for five lines of the passage, that cannot grow, draws the card
    // tight (smaller insets round and in the passage); a taller window draws it loose again.
    function test_tafsirCompactTight() {
        cardsHooks.setTafsir(threeBooks, { text: "عيّنة: نص طويل يملأ الصندوق ".repeat(60) })
        StudyTextScale.set(StudyTextScale.max)
        const page = openOn(0, "tafsir", 700, 300)
        const card = cardOf(page, "studyTafsirCard")
        tryVerify(() => card.hasText)
        tryVerify(() => card.tight, 3000)
        const box = findVisible(card, "tafsirPassageBox")
        compare(box.x, 4)
        save(page, "tafsir_compact_tight")
        page.height = 900
        tryVerify(() => !card.tight, 3000)
        compare(box.x, 8)
    }

    readonly property int balagha: 7
    readonly property int waqafat: 10
    function studyNote(text, talk, source, book, media) {
        return { id: 1, text: text, isTalk: talk, source: source === undefined ? null : source,
                 bookName: book === undefined ? null : book, media: media || [] }
    }

    // The rhetoric: three written notes and two clips counted, the caption once before the
    // first clip, the source else the book, the numbered title line gone, the reader's
    // sections; the study text size resizes its notes. Only clips: no caption.
    function test_balaghaCard() {
        const video = [{ type: "youtube", url: "https://example.org/v", isVideo: true, openUrl: "https://example.org/v" }]
        cardsHooks.set(balagha, [studyNote("٣ - عنوان\nعيّنة: أولى", false, "مصدر أول"),
                                 studyNote("عيّنة: ثانية", false, "", "كتاب ثان"),
                                 studyNote("عيّنة: ثالثة", false),
                                 studyNote("مقطع أول", true, null, null, video),
                                 studyNote("مقطع ثان", true, null, null, video)])
        const page = openOn(1, "balagha")
        const card = cardOf(page, "studyReflectionCard-balagha")
        tryVerify(() => card.hasNotes)
        compare(findVisible(card, "studyReflectionCount").text, "3 فوائد بلاغية · مقطعان")
        const captions = findAllVisible(card, "studyReflectionCaption", [])
        compare(captions.length, 1)
        const tiles = findAllVisible(card, "studyReflectionTile", [])
        compare(tiles.length, 5)
        // Between the written notes and the clips, once the column has laid them out.
        tryVerify(() => captions[0].mapToItem(card, 0, 0).y > tiles[2].mapToItem(card, 0, 0).y
                         && captions[0].mapToItem(card, 0, 0).y < tiles[3].mapToItem(card, 0, 0).y, 3000)
        const sources = findAllVisible(card, "studyReflectionSource", []).map(s => s.text)
        compare(sources, ["المصدر: مصدر أول", "المصدر: كتاب ثان"])
        const first = findVisible(tiles[0], "studyReflectionText")
        verify(first.plain.indexOf("عنوان") < 0)
        compare(findAllVisible(card, "studyReflectionMedia", []).length, 2)
        const before = first.size
        card.overlay.tray.changeTrayFontLevel(1)
        tryVerify(() => findVisible(tiles[0], "studyReflectionText").size > before)
        card.overlay.tray.changeTrayFontLevel(-1)
        save(page, "balagha_full")

        card.openReader()
        const pushed = cardsHooks.pushed()
        compare(pushed.length, 1)
        compare(pushed[0].properties.sections.length, 5)
        compare(pushed[0].properties.sections[1].source, "كتاب ثان")
        verify(pushed[0].properties.sections[0].body.indexOf("عنوان") < 0)

        cardsHooks.set(balagha, [studyNote("مقطع", true, null, null, video), studyNote("مقطع", true, null, null, video)])
        cardsHooks.notify(balagha)
        tryCompare(findVisible(card, "studyReflectionCount"), "text", "مقطعان")
        compare(findAllVisible(card, "studyReflectionCaption", []).length, 0)
    }

    // The reflections: the Quran's quotations styled, markup from the data shown as its
    // characters, the study text size leaving it as it is; a media link outside the web
    // opens nothing; no notes says so.
    function test_waqafatCard() {
        cardsHooks.set(waqafat, [studyNote("عيّنة: <img src=x> و<b>غامق</b> ﴿ٱلۡحَيُّ ٱلۡقَيُّومُ﴾", false, "مصدر",
                                           null, [{ type: "website", url: "javascript:alert(1)", isVideo: false, openUrl: null },
                                                  { type: "image", url: "file:///etc/passwd", isVideo: false, openUrl: null }])])
        const page = openOn(1, "waqafat")
        const card = cardOf(page, "studyReflectionCard-waqafat")
        tryVerify(() => card.hasNotes)
        compare(findVisible(card, "studyReflectionCount").text, "وقفة واحدة")
        const rich = findVisible(card, "studyReflectionRich")
        verify(rich !== null)
        // The study text clean-up drops the markup; none of it reaches the view live.
        verify(rich.text.indexOf("<img") < 0, rich.text)
        verify(rich.text.indexOf("<b>") < 0, rich.text)
        verify(rich.text.indexOf("غامق") >= 0)
        compare(findAllVisible(card, "studyReflectionMedia", []).length, 0)
        const height = rich.implicitHeight
        card.overlay.tray.changeTrayFontLevel(1)
        wait(50)
        compare(rich.implicitHeight, height)
        card.overlay.tray.changeTrayFontLevel(-1)
        save(page, "waqafat_full")

        cardsHooks.set(waqafat, [])
        cardsHooks.notify(waqafat)
        tryVerify(() => findVisible(card, "studyCardEmpty") !== null)
        compare(findVisible(card, "studyCardEmpty").message, "لا تتوفر وقفات لهذه الآية في قاعدة البيانات")
    }

    readonly property int asbab: 2
    readonly property int extras: 13
    function asbabBook(title, author, year, from, to, text) {
        return { title: title, author: author, deathYear: year, text: text, ayahFrom: from, ayahTo: to }
    }

    // The reasons of revelation: the spinner follows the asbab section alone, so the empty
    // text turns into the books when the extras come; the asset's text with its source, the
    // books labelled; copy takes the stored text alone; the reader's text section then one
    // per book. Books only: no text, no source line, no copy, a reader of the books.
    function test_asbabCard() {
        cardsHooks.hold(asbab, true)
        cardsHooks.holdExtras()
        cardsHooks.set(asbab, { text: "عيّنة: سبب أول\\nسبب ثانٍ", source: "مصدر العيّنة" })
        cardsHooks.setExtras(2, 255, { asbabBooks: [asbabBook("كتاب (عيّنة)", "مؤلف", 310, 5, 7, "عيّنة: <b>نص</b> ﴿ٱلۡحَيُّ﴾"),
                                                   asbabBook("كتاب ثان (عيّنة)", "مؤلف ثان", null, 255, 255, "عيّنة: نص ثان")] })
        const page = openOn(1, "asbab")
        const card = cardOf(page, "studyAsbabCard")
        verify(findVisible(card, "studyCardLoading") !== null)
        cardsHooks.hold(asbab, false)
        cardsHooks.release(asbab)
        tryVerify(() => findVisible(card, "studyAsbabText") !== null)
        compare(findAllVisible(card, "studyAsbabBook", []).length, 0)
        cardsHooks.releaseExtras()
        tryVerify(() => findAllVisible(card, "studyAsbabBook", []).length === 2)
        compare(findVisible(card, "studyAsbabText").plain, "عيّنة: سبب أول\nسبب ثانٍ")
        compare(findVisible(card, "studyAsbabSource").text, "المصدر: مصدر العيّنة")
        const labels = findAllVisible(card, "studyAsbabBookLabel", []).map(l => l.text)
        compare(labels, ["كتاب (عيّنة)، مؤلف (ت 310 هـ) · الآيات 5 إلى 7 في مصحف حفص", "كتاب ثان (عيّنة)، مؤلف ثان"])
        const bookText = findAllVisible(card, "studyAsbabBookText", [])[0]
        verify(bookText.text.indexOf("&lt;b&gt;") >= 0, bookText.text)
        verify(bookText.text.indexOf("<b>") < 0, bookText.text)
        save(page, "asbab_full")

        findVisible(card, "studyAsbabCopy").onTap()
        compare(copied, [["عيّنة: سبب أول\\nسبب ثانٍ", "تم نسخ سبب النزول"]])
        card.openReader()
        let p = cardsHooks.pushed()[0].properties
        compare(p.title, "أسباب النزول")
        compare(p.sections.map(s => s.heading || ""), ["", labels[0], labels[1]])
        compare(p.sections[0].body, "عيّنة: سبب أول\nسبب ثانٍ")
        compare(p.sections[0].source, "مصدر العيّنة")

        // Books alone.
        cardsHooks.set(asbab, null)
        cardsHooks.notify(asbab)
        tryVerify(() => !card.view.hasText)
        compare(findVisible(card, "studyAsbabText"), null)
        compare(findVisible(card, "studyAsbabSource"), null)
        compare(findVisible(card, "studyAsbabCopy"), null)
        compare(findAllVisible(card, "studyAsbabBook", []).length, 2)
        cardsHooks.clearPushed()
        card.openReader()
        p = cardsHooks.pushed()[0].properties
        compare(p.sections.map(s => s.heading), labels)

        // A text without a source line; then nothing at all.
        cardsHooks.set(asbab, { text: "عيّنة: سبب", source: null })
        cardsHooks.setExtras(2, 255, { asbabBooks: [] })
        cardsHooks.notify(asbab)
        cardsHooks.notify(extras)
        tryVerify(() => findVisible(card, "studyAsbabText") !== null && card.view.books.length === 0)
        compare(findVisible(card, "studyAsbabSource"), null)
        cardsHooks.clearPushed()
        card.openReader()
        p = cardsHooks.pushed()[0].properties
        compare(p.sections.length, 1)
        verify(!p.sections[0].source)
        cardsHooks.set(asbab, null)
        cardsHooks.notify(asbab)
        tryVerify(() => findVisible(card, "studyCardEmpty") !== null)
        compare(findVisible(card, "studyCardEmpty").message, "لا يوجد سبب نزول محدد لهذه الآية")
        compare(findVisible(card, "trayExpandButton"), null)
    }
}
