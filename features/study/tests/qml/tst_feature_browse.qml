import QtQuick
import QtQuick.Controls
import QtTest
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Study

// The feature browse screen over the sample assets: the grid, the search "2" finding
// Al-Baqarah alone and its tile opening the ayah list, back to the grid; opening at a surah
// and an ayah (the list scrolled to it, the visit at it), a rest making the ayah on top the
// last place; the read mode opening every card and kept for the next list; the text size
// sheet moving every card; the filter giving every card its own ayah's content; the similar
// ayahs grouped with the credit line; pictures in light and dark at 1280 × 860 and 600 wide.
Item {
    id: root
    width: 1280
    height: 860

    StackView {
        id: stack
        anchors.fill: parent
    }
    Component {
        id: browseComponent
        FeatureBrowseScreen {}
    }
    Component {
        id: saveButtons
        Row {
            property var place: null
            readonly property alias first: one
            readonly property alias second: two
            StudySaveButton { id: one; place: () => parent.place; compact: true; size: 13 }
            StudySaveButton { id: two; place: () => parent.place; size: 18 }
        }
    }

    TestCase {
        name: "FeatureBrowse"
        when: windowShown

        function findAll(item, name, out) {
            out = out || []
            if (!item)
                return out
            if (item.objectName === name)
                out.push(item)
            for (let i = 0; i < item.children.length; ++i)
                findAll(item.children[i], name, out)
            return out
        }
        function find(item, name) {
            return findAll(item, name)[0] || null
        }
        function save(item, name) {
            grabImage(item).save(testOutputDir + "/" + name + ".png")
        }
        function western(text) {
            return text.replace(/[٠-٩]/g, (d) => String(d.charCodeAt(0) - 0x660))
        }
        function open(props) {
            const screen = stack.push(browseComponent, props, StackView.Immediate)
            tryVerify(() => screen.browseState.loaded, 5000)
            return screen
        }
        function openList(props) {
            const screen = open(props)
            tryVerify(() => screen.ayahList && !screen.ayahList.listState.loading, 5000)
            return screen
        }
        function cards(screen) {
            return findAll(screen.ayahList.view.contentItem, "browseAyahCard").filter((c) => c.visible)
        }
        function settled(screen) {
            tryVerify(() => cards(screen).length > 0 && cards(screen).every((c) => !c.content.loading), 5000)
        }

        function cleanup() {
            stack.clear(StackView.Immediate)
            studyTest.dark(false)
            studyTest.setStudyScale(1.0)
            root.width = 1280
            root.height = 860
        }

        function test_gridSearchAndBack() {
            if (!sampleAssets)
                skip("no sample assets")
            const screen = open({ feature: "translation", title: "الترجمة" })
            const grid = find(screen, "browseSurahGrid")
            compare(grid.count, 114)
            compare(find(screen, "browseSurahCount").visible, false)
            save(screen, "browse_grid_light")
            const input = find(find(screen, "browseSurahSearch"), "browseSearchInput")
            input.forceActiveFocus()
            keyClick(Qt.Key_2)
            compare(screen.browseState.query, "2")
            compare(grid.count, 1)
            compare(screen.browseState.surahs[0].num, 2)
            tryVerify(() => findAll(grid.contentItem, "browseSurahName").some((t) => t.visible && t.text === screen.browseState.surahs[0].nameAr))
            verify(find(screen, "browseSurahCount").visible)
            const tile = findAll(grid.contentItem, "browseSurahTile").filter((t) => t.visible)[0]
            mouseClick(tile)
            tryVerify(() => screen.ayahList && !screen.ayahList.listState.loading, 5000)
            compare(screen.ayahList.view.count, screen.browseState.surahs[0].ayahCount)
            settled(screen)
            const first = cards(screen)[0]
            compare(first.ayah, 1)
            verify(first.content.hasContent)
            compare(first.content.content.ltr, true)
            // No initial ayah: the visit is at the first.
            compare(studyTest.lastStudyKey("translation"), "2:1")
            mouseClick(find(screen.ayahList, "browseBack"))
            compare(screen.browseState.chosenSurah, 0)
            // The query stays for the grid.
            compare(grid.count, 1)
            mouseClick(find(find(screen, "browseSurahSearch"), "browseSearchClear"))
            compare(screen.browseState.query, "")
            compare(grid.count, 114)
        }

        function test_openAtAnAyahAndRest() {
            if (!sampleAssets)
                skip("no sample assets")
            const screen = openList({ feature: "irab", title: "الإعراب", surah: 2, ayah: 40 })
            compare(screen.ayahList.surah, 2)
            compare(screen.ayahList.initialAyah, 40)
            compare(studyTest.lastStudyKey("irab"), "2:40")
            tryVerify(() => cards(screen).some((c) => c.ayah === 40 && c.highlighted), 5000)
            const view = screen.ayahList.view
            tryVerify(() => Math.abs(screen.ayahList.topmostAyah() - 40) <= 1, 3000)
            view.flick(0, -3000)
            tryVerify(() => !view.moving, 5000)
            const top = screen.ayahList.topmostAyah()
            verify(top > 40)
            tryVerify(() => studyTest.lastStudyKey("irab") === "2:" + top, 3000)
        }

        function test_readModeOpensEveryCardAndStays() {
            if (!sampleAssets)
                skip("no sample assets")
            const screen = openList({ feature: "translation", surah: 1 })
            settled(screen)
            verify(cards(screen).every((c) => !c.expanded))
            mouseClick(find(screen.ayahList, "browseModeRead"))
            compare(screen.ayahList.listState.reading, true)
            compare(studyTest.storedBool("study_browse_reading_mode"), true)
            verify(cards(screen).every((c) => c.expanded && find(c, "browseCardContent").visible))
            wait(250)
            save(screen, "browse_read_light")
            stack.clear(StackView.Immediate)
            const again = openList({ feature: "translation", surah: 1 })
            tryCompare(again.ayahList.listState, "reading", true)
            mouseClick(find(again.ayahList, "browseModeBrowse"))
            compare(studyTest.storedBool("study_browse_reading_mode"), false)
            verify(cards(again).every((c) => !c.expanded))
        }

        function test_textSizeSheet() {
            if (!sampleAssets)
                skip("no sample assets")
            const screen = openList({ feature: "translation", surah: 1 })
            settled(screen)
            mouseClick(find(screen.ayahList, "browseTextSize"))
            tryVerify(() => find(root.Window.window.contentItem, "browseTextSizeSheet") !== null, 3000)
            const sheet = find(root.Window.window.contentItem, "browseTextSizeSheet")
            compare(western(find(sheet, "browseSizePercent").text), "100٪")
            mouseClick(find(sheet, "browseSizeGrow"))
            compare(western(find(sheet, "browseSizePercent").text), "108٪")
            verify(cards(screen).every((c) => Math.abs(c.textScale - 1.08) < 0.001))
            studyTest.setStudyScale(0.86)
            compare(western(find(sheet, "browseSizePercent").text), "86٪")
            verify(!find(sheet, "browseSizeShrink").active)
            studyTest.setStudyScale(1.5)
            verify(!find(sheet, "browseSizeGrow").active)
            keyClick(Qt.Key_Escape)
        }

        // A card made for an ayah shows that ayah's content, filtered or not.
        function test_filteredCardsKeepTheirAyahs() {
            if (!sampleAssets)
                skip("no sample assets")
            const screen = openList({ feature: "translation", surah: 2 })
            settled(screen)
            const state = screen.ayahList.listState
            state.query = "7"
            verify(screen.ayahList.view.count >= 1)
            settled(screen)
            verify(cards(screen).some((c) => c.ayah === 7))
            for (const c of cards(screen))
                verify(!c.content.hasContent || c.content.contentAyah === c.ayah, "card " + c.ayah)
            // A scroll while a query is entered is no rest.
            const before = studyTest.lastStudyKey("translation")
            state.scrollRested(9)
            wait(500)
            compare(studyTest.lastStudyKey("translation"), before)
            state.query = ""
            settled(screen)
            compare(cards(screen)[0].ayah, 1)
            for (const c of cards(screen))
                verify(!c.content.hasContent || c.content.contentAyah === c.ayah, "card " + c.ayah)
        }

        function test_similarAyahs() {
            if (!sampleAssets)
                skip("no sample assets")
            const screen = openList({ feature: "mutashabihat", title: "المتشابهات", surah: 2, ayah: 5 })
            tryVerify(() => cards(screen).some((c) => c.ayah === 5), 5000)
            const card = cards(screen).filter((c) => c.ayah === 5)[0]
            tryVerify(() => !card.content.loading, 5000)
            verify(card.content.hasContent)
            verify(card.expanded)
            const groups = findAll(card, "browseSimilarGroup")
            verify(groups.length >= 1)
            verify(card.content.content.source.indexOf("عيّنة") >= 0 || card.content.content.source !== "")
            // Each similar ayah in its printed words, the shared phrase's words in the accent.
            const ayahs = findAll(card, "browseSimilarAyah")
            verify(ayahs.length >= 1)
            tryVerify(() => ayahs.every((a) => a.printed), 5000)
            for (const a of ayahs) {
                verify(a.positions.length > 0, a.surah + ":" + a.ayah)
                for (const p of a.positions)
                    compare(String(a.wordColor(p)), String(AppColors.accent))
                compare(a.wordColor(Math.max.apply(null, a.positions) + 1), undefined)
            }
            save(screen, "browse_similar_light")
        }

        // The typed fallback of a similar ayah marks the shared phrase, and markup in a text
        // shows as its characters.
        function test_similarTypedFallback() {
            if (!sampleAssets)
                skip("no sample assets")
            const screen = openList({ feature: "mutashabihat", title: "المتشابهات", surah: 2, ayah: 5 })
            tryVerify(() => cards(screen).some((c) => c.ayah === 5 && !c.content.loading), 5000)
            const card = cards(screen).filter((c) => c.ayah === 5)[0]
            const html = card.content.highlightedHtml("أ بَ ج د", "ب ج", "#cc2222")
            compare(html, "أ <font color=\"#cc2222\">بَ ج</font> د")
            compare(card.content.highlightedHtml("<b>أ</b>", "ج", "#cc2222"), "&lt;b&gt;أ&lt;/b&gt;")
        }

        // Word meanings: each word cut from the printed ayah in a chip that hugs it (the typed
        // word when the ayah does not hold it).
        function test_wordChips() {
            if (!sampleAssets)
                skip("no sample assets")
            const screen = openList({ feature: "wordMeanings", surah: 2, ayah: 2 })
            tryVerify(() => cards(screen).some((c) => c.ayah === 2 && !c.content.loading), 5000)
            const card = cards(screen).filter((c) => c.ayah === 2)[0]
            verify(card.content.hasContent)
            const words = findAll(card, "browseMeaningWord")
            compare(words.length, card.content.content.words.length)
            tryVerify(() => words.some((w) => w.printed), 5000)
            for (const w of words) {
                const chip = w.parent
                if (w.printed) {
                    verify(w.printedWidth > 0 && w.printedWidth <= w.width)
                    compare(chip.width, Math.min(w.width, w.printedWidth) + 16)
                    verify(!find(chip, "browseMeaningTypedWord").visible)
                } else {
                    verify(find(chip, "browseMeaningTypedWord").visible, w.phrase)
                }
            }
            // The printed words fade in.
            wait(600)
            save(screen, "browse_word_chips_light")
        }

        // Pause notes quote the Quran in its own font between ornate brackets; other notes
        // are plain selectable text.
        function test_notesStyledOrPlain_data() {
            return [
                { tag: "waqafat", feature: "waqafat", ayah: 14, styled: true },
                { tag: "balagha", feature: "balagha", ayah: 44, styled: false },
            ]
        }
        function test_notesStyledOrPlain(data) {
            if (!sampleAssets)
                skip("no sample assets")
            const screen = openList({ feature: data.feature, surah: 2, ayah: data.ayah })
            tryVerify(() => cards(screen).some((c) => c.ayah === data.ayah && !c.content.loading), 5000)
            const card = cards(screen).filter((c) => c.ayah === data.ayah)[0]
            verify(card.content.hasContent)
            const styled = findAll(card, "browseStyledNote").filter((t) => t.visible)
            const plain = findAll(card, "browseNoteText").filter((t) => t.visible)
            compare(styled.length > 0, data.styled)
            compare(plain.length > 0, !data.styled)
            if (data.styled) {
                verify(styled[0].text.indexOf("\uFD3F") >= 0, styled[0].text)
                verify(styled[0].text.indexOf("<span") >= 0)
                save(screen, "browse_waqafat_light")
            }
        }

        // Every feature's cards over the sample's first ayahs of Al-Baqarah (the causes of
        // revelation at its fourteenth): each card with content shows its own ayah's; `some`
        // where the sample has content there.
        function test_everyFeature_data() {
            const some = ["translation", "irab", "wordMeanings", "sarf", "topics", "mutashabihat", "asbab"]
            return ["translation", "irab", "wordMeanings", "sarf", "balagha", "topics", "waqafat", "qiraat",
                    "asbab", "mutashabihat"].map((f) => ({ tag: f, feature: f, some: some.indexOf(f) >= 0,
                                                             ayah: f === "asbab" ? 14 : undefined }))
        }
        function test_everyFeature(data) {
            if (!sampleAssets)
                skip("no sample assets")
            const screen = openList({ feature: data.feature, surah: 2, ayah: data.ayah })
            screen.ayahList.listState.setReading(true)
            if (data.ayah)
                tryVerify(() => cards(screen).some((c) => c.ayah === data.ayah), 5000)
            settled(screen)
            const withContent = cards(screen).filter((c) => c.content.hasContent)
            if (data.some)
                verify(withContent.length > 0)
            for (const c of withContent) {
                compare(c.content.contentAyah, c.ayah)
                verify(find(c, "browseCardContent").visible)
            }
            for (const c of cards(screen).filter((c) => !c.content.hasContent))
                verify(find(c, "browseCardNothing").visible)
            wait(250)
            if (data.feature === "translation" || data.feature === "topics")
                save(screen, "browse_" + data.feature + "_read_light")
            screen.ayahList.listState.setReading(false)
        }

        // Two buttons for one place change together; a tap saves, a second removes, each toasting.
        function test_saveButtonsInStep() {
            const place = StudyPlaceMarks.browsePlace("balagha", 2, "البقرة", 30)
            verify(place.id)
            if (StudyPlaceMarks.isSaved(place))
                StudyPlaceMarks.toggle(place)
            tryVerify(() => !StudyPlaceMarks.isSaved(place))
            const row = createTemporaryObject(saveButtons, root, { place: place })
            verify(!row.first.saved && !row.second.saved)
            compare(row.second.label, "حفظ")
            mouseClick(row.first)
            tryVerify(() => row.first.saved && row.second.saved, 3000)
            compare(row.second.label, "إزالة من المحفوظات")
            tryVerify(() => AppToast.current !== null && AppToast.current.message === "حُفظ في «محفوظاتي في الدراسة»", 3000)
            mouseClick(row.second)
            tryVerify(() => !row.first.saved && !row.second.saved, 3000)
            tryVerify(() => AppToast.current !== null && AppToast.current.message === "أُزيل من المحفوظات", 5000)
        }

        // No banner before a first visit in the tool; after one it shows on the grid, "الآن",
        // and opens its place; a place that cannot be opened toasts.
        function test_resumeBanner() {
            if (!sampleAssets)
                skip("no sample assets")
            studyTest.forgetStudyPlaces()
            const screen = open({ feature: "topics" })
            const banner = find(screen, "studyResumeBanner")
            verify(!banner.visible)
            screen.browseState.choose(2)
            tryVerify(() => screen.ayahList && !screen.ayahList.listState.loading, 5000)
            screen.browseState.back()
            tryVerify(() => banner.visible)
            verify(banner.titleText.indexOf("الآية") >= 0)
            compare(banner.agoText, "الآن")
            save(screen, "browse_resume_light")
            const before = studyTest.browsePushes().length
            mouseClick(banner)
            compare(studyTest.browsePushes().length, before + 1)
            const pushed = studyTest.browsePushes()[before]
            compare(pushed.feature, "topics")
            compare(pushed.surah, 2)
            compare(pushed.ayah, 1)
            studyTest.refuseBrowsePushes(true)
            mouseClick(banner)
            studyTest.refuseBrowsePushes(false)
            tryVerify(() => AppToast.current !== null
                      && AppToast.current.message === "تعذّر فتح هذا الموضع، فقد لا يكون على جهازك الآن.", 5000)
        }

        function test_pictures_data() {
            return [
                { tag: "wide light", width: 1280, dark: false },
                { tag: "wide dark", width: 1280, dark: true },
                { tag: "narrow light", width: 600, dark: false },
                { tag: "narrow dark", width: 600, dark: true },
            ]
        }
        function test_pictures(data) {
            if (!sampleAssets)
                skip("no sample assets")
            root.width = data.width
            studyTest.dark(data.dark)
            const suffix = (data.width < 1000 ? "600" : "1280") + (data.dark ? "_dark" : "_light")
            const grid = open({ feature: "wordMeanings" })
            save(grid, "browse_grid_" + suffix)
            grid.browseState.choose(2)
            tryVerify(() => grid.ayahList && !grid.ayahList.listState.loading, 5000)
            settled(grid)
            grid.ayahList.listState.setReading(true)
            settled(grid)
            wait(250)
            save(grid, "browse_list_" + suffix)
            grid.ayahList.listState.setReading(false)
        }
    }
}
