import QtQuick
import Qirfa.Testing
import QtTest
import Qirfa.Theme
import Qirfa.Quran.WordStudy
import Qirfa.Books

TestCase {
    id: testCase
    name: "WordStudyCard"
    when: windowShown
    visible: true
    width: 400
    height: 2300

    Component {
        id: cardComponent
        Rectangle {
            id: frame
            width: 400
            height: 2300
            color: AppColors.card
            property alias card: card
            property int nextCalls: 0
            WordStudyCard {
                id: card
                anchors.fill: parent
                back: function() {}
                close: function() {}
            }
        }
    }

    function findNamed(item, name) {
        if (!item)
            return null
        if (item.objectName === name)
            return item
        const kids = item.children || []
        for (let i = 0; i < kids.length; ++i) {
            const found = findNamed(kids[i], name)
            if (found)
                return found
        }
        if (item.contentItem && item.contentItem !== item) {
            const found = findNamed(item.contentItem, name)
            if (found)
                return found
        }
        return null
    }

    function makeCard(pack, dark, words, extra) {
        studyTest.prepare(pack, dark, true)
        const props = Object.assign({}, extra || {})
        const frame = createTemporaryObject(cardComponent, testCase)
        verify(frame)
        const card = frame.card
        card.dark = dark
        card.inkColour = dark ? "#efe9dc" : "#1f1b14"
        card.paperColour = dark ? "#1c1a17" : "#fbf7ee"
        for (const key in props)
            card[key] = props[key]
        card.wordIndex = studyTest.wordIndex()
        card.words = words
        return frame
    }

    function settled(frame) {
        tryVerify(() => !frame.card.study.loading && frame.card.study.factsKey !== "", 3000)
        wait(300) // the cross-fade
    }

    function save(item, name) {
        TestFrames.render(item)
        grabImage(item).save(testOutputDir + "/" + name + ".png")
    }

    function sectionKinds(card) {
        return card.study.sections.map(s => s.kind)
    }

    function listenActions() {
        return {listenWordAction: function() {}, reciteFromHereAction: function() {}, talqinAction: function() {},
                reportAction: function() {}, nextAction: function() {}, wordNumber: 1, ayahWordCount: 3}
    }

    function test_aWordShowsEverySection_data() {
        return [{tag: "light", dark: false}, {tag: "dark", dark: true}]
    }
    function test_aWordShowsEverySection(data) {
        const frame = makeCard("installed", data.dark, [10], listenActions())
        settled(frame)
        compare(sectionKinds(frame.card), ["reading", "rasm", "tanzil", "meaning", "irab", "sarf", "structure", "root", "hafs"])
        compare(findNamed(frame, "position-label").text, "الكلمة ١ من ٣")
        verify(findNamed(frame, "listen-recite").visible)
        verify(findNamed(frame, "report-link").visible)
        // The first word of the ayah: no previous action, the button dimmed.
        tryCompare(findNamed(frame, "previous-button"), "opacity", 0.3, 1000)
        tryCompare(findNamed(frame, "next-button"), "opacity", 1, 1000)
        // The rasm rule as its tile, open, its badge the card's own label for a plain instance.
        const tile = findNamed(frame, "wordStudyRasmTile")
        verify(tile !== null)
        verify(tile.open)
        verify(findNamed(tile, "rasmTileOpen").visible)
        const badge = findNamed(tile, "rasmRoleBadge")
        verify(badge.visible)
        compare(badge.text, tile.entry.role === "RasmRole.instance" ? "على القاعدة"
                          : tile.entry.role === "RasmRole.example" ? "مثال" : "مستثنى")
        save(frame, "word_study_word_" + data.tag)
    }

    property var bookOffer: null
    Connections {
        target: BookScreens
        function onOfferOpened(offer) { testCase.bookOffer = offer }
    }

    // The rasm rule's page link reaches the printed book: without the pack on the device, its
    // download offer at the rule's page.
    function test_theRasmRuleLinkOpensTheBook() {
        const frame = makeCard("installed", false, [10], listenActions())
        settled(frame)
        const rule = frame.card.study.sections.find(s => s.kind === "rasm").blocks.find(b => b.type === "rasmRule")
        verify(rule, "the fixture's word has a rasm rule")
        const link = findNamed(frame, "rasmPageLink")
        verify(link)
        bookOffer = null
        mouseClick(link)
        tryVerify(() => bookOffer !== null && bookOffer.opened)
        compare(bookOffer.page, rule.action.page)
        bookOffer.close()
    }

    function test_aPhrase() {
        const frame = makeCard("idle", false, [6, 7], {wordNumber: 7, ayahWordCount: 8})
        settled(frame)
        compare(frame.card.study.title, "دراسة العبارة")
        compare(sectionKinds(frame.card), ["meaning"])
        compare(findNamed(frame, "position-label").text, "الكلمات ٧‥٨ من ٨")
        // Without listen actions and without the report action neither shows.
        verify(!findNamed(frame, "listen-recite").visible)
        verify(!findNamed(frame, "report-link").visible)
        save(frame, "word_study_phrase")
    }

    function test_aPhraseAcrossAyahsHasNoFacts() {
        const frame = makeCard("idle", false, [7, 8], {})
        settled(frame)
        const noFacts = findNamed(frame, "no-facts")
        verify(noFacts.visible)
        compare(noFacts.text, "لا يوجد لهذه العبارة شرح في كتب الغريب.")
    }

    function test_thePackRowByState_data() {
        // The download fills 0.9 of the progress while the label counts to 100 %.
        return [{tag: "idle", pack: "idle", part: "تُنزَّل مرة واحدة"},
                {tag: "failed", pack: "failed", part: "مرة أخرى."},
                {tag: "downloading", pack: "0.456", part: "٥١٪"}]
    }
    function test_thePackRowByState(data) {
        const frame = makeCard(data.pack, false, [10], {})
        settled(frame)
        const pack = frame.card.study.sections.find(s => s.kind === "pack")
        verify(pack)
        verify(pack.blocks[0].text.indexOf(data.part) >= 0, pack.blocks[0].text)
        save(frame, "word_study_pack_" + data.tag)
    }

    function test_progressOnlyRebuilds() {
        const frame = makeCard("0.1", false, [10], {})
        settled(frame)
        const reads = frame.card.study.reads
        studyTest.setProgress(0.5)
        compare(frame.card.study.reads, reads)
        verify(frame.card.study.sections.find(s => s.kind === "pack").blocks[0].text.endsWith("٥٦٪"))
    }

    function test_whileLoading() {
        studyTest.holdReads(true)
        const frame = makeCard("idle", false, [10], {})
        verify(frame.card.study.loading)
        verify(findNamed(frame, "loading").visible)
        save(frame, "word_study_loading")
        studyTest.holdReads(false)
    }

    function test_steppingToTheNextWordReadsAgain() {
        const frame = makeCard("installed", false, [10], listenActions())
        settled(frame)
        const clicks = studyTest.clicks
        let stepped = 0
        frame.card.nextAction = function() { stepped += 1; frame.card.words = [11] }
        const next = findNamed(frame, "next-button")
        mouseClick(next)
        compare(stepped, 1)
        compare(studyTest.clicks, clicks + 1)
        const painter = findNamed(frame, "word-painter")
        verify(painter.opacity < 1) // sliding in
        settled(frame)
        compare(frame.card.study.selectionKey, "11")
        tryCompare(painter, "opacity", 1, 1000)
    }
}
