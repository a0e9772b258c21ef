import QtQuick
import QtTest
import Qirfa.Testing
import Qirfa.Theme
import Qirfa.Settings
import Qirfa.Kit
import Qirfa.Quran.Reader
import Qirfa.QuranShell.Commands

// The reader's test screen over the sample pages: a right click in the band above a surah's
// first line opens its card (saved over the page), whose play and tafsir buttons run, a tafsir
// book chosen opening the tafsir reader at the surah's first ayah; the
// leaf's label and actions as a screen reader reads them, one pressed to open the tray, and
// renamed in place on a leaf taken up for a later page; the
// mouse moving from ayah to ayah moves the glow (saved), never while a tray is open; with the
// full-page frame on, a quarter medallion's action opens the thumun card.
Item {
    id: root
    width: 900
    height: 1100

    Component {
        id: galleryComponent
        ReaderGalleryWindow { width: 900; height: 1100 }
    }

    TestCase {
        name: "ReaderPageCards"
        when: windowShown

        function findByName(item, name) {
            if (!item)
                return null
            if (item.objectName === name)
                return item
            const kids = item.children
            for (let i = 0; i < kids.length; ++i) {
                const found = findByName(kids[i], name)
                if (found)
                    return found
            }
            return null
        }
        function findAll(item, name, out) {
            if (!item)
                return out
            if (item.objectName === name)
                out.push(item)
            const kids = item.children
            for (let i = 0; i < kids.length; ++i)
                findAll(kids[i], name, out)
            return out
        }

        // The gallery without its selection, on the first page from `from` whose leaf shows a
        // surah header (the leaf's state, its gesture surface and the header's rectangle).
        function openOnAHeader(gallery, from) {
            tryVerify(() => findByName(gallery.contentItem, "ayahTray") !== null, 20000)
            findByName(gallery.contentItem, "ayahTray").selection.dismiss()
            const reader = findByName(gallery.contentItem, "readerScreen")
            for (let page = from; page < from + 12; ++page) {
                reader.state.jumpToPage(page)
                let surface = null
                // The page's leaf, once the pager stands on it.
                tryVerify(() => {
                    surface = findAll(gallery.contentItem, "gestureSurface", [])
                        .filter(s => s.leaf.page === page && s.leaf.dataLoaded && s.leaf.imageRect.width > 0
                                && Math.abs(s.mapToItem(null, 0, 0).x) < 2)[0] || null
                    return surface !== null
                }, 10000)
                wait(300)
                const header = surface.leaf.guideHeaderRect()
                if (header)
                    return { reader: reader, surface: surface, leaf: surface.leaf, header: header, page: page }
            }
            return null
        }

        function test_surahCardFromItsHeaderBand() {
            if (!sampleAssets)
                skip("sample assets not built")
            const gallery = createTemporaryObject(galleryComponent, root)
            const at = openOnAHeader(gallery, 49)
            verify(at !== null, "a page with a surah header")
            const p = at.surface.mapFromItem(null, at.header.x + at.header.width / 2, at.header.y + at.header.height / 2)
            mouseClick(at.surface, p.x, p.y, Qt.RightButton)
            // The sheet is the window's top route.
            let route = null
            tryVerify(() => (route = KitWindow.topRoute()) !== null, 10000)
            tryCompare(route, "progress", 1)
            // The study sheets' surah card at 0.42 of the window, dragged between 0.32 and 0.7.
            compare(route.initialSize, 0.42)
            compare(route.minSize, 0.32)
            compare(route.maxSize, 0.7)
            let sheet = null
            tryVerify(() => (sheet = findByName(route.sheet, "surahCardBody")) !== null)
            const surahName = sheet.card.nameAr
            verify(surahName.length > 0)
            compare(sheet.card.buttons.map(b => b.label), ["تشغيل السورة", "تسميع السورة", "التفسير", "تصدير السورة"])
            compare(sheet.card.chips[3].text, "ص " + at.page)
            verify(!at.leaf.selection.active)
            wait(300)
            grabImage(gallery.contentItem).save(testOutputDir + "/reader_surah_card.png")
            // Its tafsir button closes it and offers the library's tafsir books, the easy
            // tafsir first.
            mouseClick(findByName(sheet, "surahCardButton-tafsir"))
            tryVerify(() => KitWindow.topRoute() !== null && KitWindow.topRoute() !== route
                      && findByName(KitWindow.topRoute().sheet, "tafsir-choices") !== null, 10000)
            const choices = findByName(KitWindow.topRoute().sheet, "tafsir-choices")
            tryVerify(() => choices.books.length === 9)
            compare(choices.books.map(b => b.id), ["tafsir_muyassar", "tafsir_mukhtasar", "tafsir_sample_1", "tafsir_sample_2",
                                                   "tafsir_sample_3", "tafsir_sample_4", "tafsir_sample_5", "tafsir_sample_6",
                                                   "tafsir_sample_7"])
            tryVerify(() => findByName(choices, "tafsir-choice-tafsir_sample_7") !== null)
            tryCompare(KitWindow.topRoute(), "progress", 1)
            wait(200)
            grabImage(gallery.contentItem).save(testOutputDir + "/reader_surah_tafsir_choices.png")
            // A book chosen opens the tafsir reader at the surah's first ayah.
            let pushed = null
            const catchPush = (screen, properties) => { pushed = { screen: screen, properties: properties } }
            screenProbe.pushed.connect(catchPush)
            mouseClick(findByName(choices, "tafsir-choice-tafsir_sample_1"))
            tryVerify(() => pushed !== null, 10000)
            screenProbe.pushed.disconnect(catchPush)
            compare(pushed.properties.bookId, "tafsir_sample_1")
            compare(pushed.properties.ayah, 1)
            verify(pushed.properties.surah > 0)
            const screen = pushed.screen.createObject(root, Object.assign({ width: root.width, height: root.height }, pushed.properties))
            verify(screen !== null, pushed.screen.errorString())
            tryCompare(screen.screenState, "status", "ready", 20000)
            tryVerify(() => screen.inPlaceReader !== null, 10000)
            const readerState = screen.inPlaceReader.readerState
            tryVerify(() => readerState.count > 0, 10000)
            verify(readerState.positionLabel.indexOf(surahName) === 0, readerState.positionLabel)
            verify(readerState.positionLabel.indexOf("الآية 1") > 0, readerState.positionLabel)
            wait(300)
            grabImage(root).save(testOutputDir + "/reader_surah_tafsir_opened.png")
            screen.destroy()
        }

        function overlaysOn(layer) {
            let n = 0
            for (let i = 0; layer && i < layer.children.length; ++i) {
                if (layer.children[i].objectName === "exportProgressOverlay")
                    ++n
            }
            return n
        }

        // The card's export: the menu, the PDF, the overlay over the window while it is made,
        // then the file in the downloads folder and the toast saying so.
        function test_surahExportFromItsCard() {
            if (!sampleAssets)
                skip("sample assets not built")
            const gallery = createTemporaryObject(galleryComponent, root)
            const at = openOnAHeader(gallery, 595)
            verify(at !== null, "a page with a surah header")
            let overlayed = []
            at.leaf.cards.exportProgressNoted.connect(text => overlayed.push([text, overlaysOn(KitWindow.layer(at.surface))]))
            const p = at.surface.mapFromItem(null, at.header.x + at.header.width / 2, at.header.y + at.header.height / 2)
            mouseClick(at.surface, p.x, p.y, Qt.RightButton)
            let route = null
            tryVerify(() => (route = KitWindow.topRoute()) !== null, 10000)
            tryCompare(route, "progress", 1)
            let sheet = null
            tryVerify(() => (sheet = findByName(route.sheet, "surahCardBody")) !== null)
            const name = sheet.card.nameAr
            mouseClick(findByName(sheet, "surahCardButton-export"))
            // The export menu: a glass menu from the window's centre, PDF first.
            let menu = null
            tryVerify(() => (menu = KitWindow.topRoute()) !== null && menu.objectName === "glassMenuRoute", 10000)
            compare(findByName(menu.contentItem, "glassMenuTitle").text, "تصدير سورة " + name)
            verify(findByName(menu.contentItem, "glassMenuNote").text.indexOf("من أول صفحة في السورة") === 0)
            tryCompare(menu, "progress", 1)
            compare(findByName(menu.contentItem, "glassMenuRow-0").Accessible.name, "ملف PDF")
            mouseClick(findByName(menu.contentItem, "glassMenuRow-0"))
            const file = "سورة-" + name.replace(/ /g, "-") + ".pdf"
            tryVerify(() => shareProbe.downloads().indexOf(file) >= 0, 120000, shareProbe.downloads().join(", "))
            verify(shareProbe.sizeOf(file) > 1000)
            tryVerify(() => AppToast.current !== null && AppToast.current.message === "حُفظ الملف في مجلد التنزيلات", 10000)
            // The overlay stood over the window while the surah was made, and went.
            compare(overlayed[0][0], "جارٍ تجهيز السورة…")
            compare(overlayed[0][1], 1)
            compare(overlayed[overlayed.length - 1][0], "")
            compare(overlaysOn(KitWindow.layer(at.surface)), 0)
        }

        function test_leafReadByAScreenReader() {
            if (!sampleAssets)
                skip("sample assets not built")
            const gallery = createTemporaryObject(galleryComponent, root)
            const at = openOnAHeader(gallery, 49)
            verify(at !== null)
            const group = findAll(gallery.contentItem, "leafAccessible", []).filter(g => g.accessibility === at.leaf.accessibility)[0]
            verify(group !== undefined)
            verify(TestAccessible.name(group).indexOf("صفحة ") === 0, TestAccessible.name(group))
            const names = TestAccessible.childNames(group)
            verify(names.some(n => n.indexOf("بطاقة سورة ") === 0), names.join(" | "))
            const tools = names.filter(n => n.indexOf("أدوات الآية ") === 0)
            verify(tools.length > 2)
            // With two surahs on the page each ayah's label names its surah, with one none does.
            const named = tools.filter(n => n.indexOf(" من سورة ") > 0).length
            verify(named === 0 || named === tools.length, tools.join(" | "))
            verify(TestAccessible.press(group, tools[0]))
            tryVerify(() => at.leaf.selection.active && at.leaf.selection.trayOpen, 10000)
        }

        // A leaf the pager takes up for a later page (turned to by the reader's key command)
        // renames its screen-reader buttons once that page's data is in: the buttons both pages
        // have are the same items, named for the new page.
        function test_aLeafTakenUpForALaterPageRenamesItsButtons() {
            if (!sampleAssets)
                skip("sample assets not built")
            const gallery = createTemporaryObject(galleryComponent, root)
            const at = openOnAHeader(gallery, 49)
            verify(at !== null)
            const state = at.reader.state
            const buttonsOf = group => {
                const out = []
                for (let i = 0; i < group.children.length; ++i)
                    if (group.children[i].label !== undefined) out.push(group.children[i])
                return out
            }
            const named = group => {
                const labels = group.accessibility.actionLabels
                const buttons = buttonsOf(group)
                return group.parent.state.dataLoaded && buttons.length === labels.length
                    && buttons.every((b, i) => b.label === labels[i])
            }
            const groups = () => findAll(at.reader.pager, "leafAccessible", []).filter(g => !g.parent.pooled)
            tryVerify(() => groups().length >= 2 && groups().every(named), 10000)
            const start = state.controller.currentPage
            const before = groups().map(g => ({ group: g, page: g.parent.state.page, buttons: buttonsOf(g) }))
            for (let i = 1; i <= 4; ++i) {
                DesktopReaderCommands.nextLeaf()
                tryCompare(state.controller, "currentPage", start + i, 5000)
                tryVerify(() => !state.pagerScrolling && !state.programmaticMove, 5000)
            }
            let kept = []
            tryVerify(() => {
                kept = before.filter(b => b.group && b.group.parent && !b.group.parent.pooled
                                     && b.group.parent.state.page > b.page + 1 && named(b.group))
                return kept.length > 0
            }, 10000)
            for (const b of kept) {
                const now = buttonsOf(b.group)
                const shared = Math.min(now.length, b.buttons.length)
                verify(shared > 0, "page " + b.page + " and " + b.group.parent.state.page + " both have buttons")
                for (let i = 0; i < shared; ++i)
                    verify(now[i] === b.buttons[i], "button " + i + " kept")
                verify(b.group.accessibility.label.indexOf("صفحة " + b.group.parent.state.page) === 0, b.group.accessibility.label)
            }
        }

        // With the full-page frame on, a page's medallions are its accessibility actions: a
        // quarter's opens the study sheets' thumun card (its hizb's track, the opening), whose
        // next step closes the sheet and moves the reader on; a sajda's has no track or step.
        function test_thumnCardFromAMedallion() {
            if (!sampleAssets)
                skip("sample assets not built")
            const gallery = createTemporaryObject(galleryComponent, root)
            const at = openOnAHeader(gallery, 49)
            verify(at !== null)
            SettingsController.setReaderFullPageFrame(true)
            tryCompare(at.reader.state.fullPage, "value", 1, 10000)
            let found = null
            for (let page = at.page; page < at.page + 40 && !found; ++page) {
                at.reader.state.jumpToPage(page)
                tryCompare(at.reader.state.controller, "currentPage", page, 10000)
                wait(300)
                const label = "صفحة " + page
                const groups = findAll(gallery.contentItem, "leafAccessible", [])
                    .filter(g => (g.accessibility.label === label || g.accessibility.label.indexOf(label + "،") === 0)
                            && g.accessibility.actionLabels.indexOf("بطاقة الربع") >= 0)
                if (groups.length > 0)
                    found = { group: groups[0], page: page }
            }
            verify(found !== null, "a page with a quarter medallion")
            verify(TestAccessible.press(found.group, "بطاقة الربع"))
            let route = null
            tryVerify(() => (route = KitWindow.topRoute()) !== null, 10000)
            tryCompare(route, "progress", 1)
            compare(route.initialSize, 0.5)
            compare(route.minSize, 0.36)
            compare(route.maxSize, 0.8)
            let body = null
            tryVerify(() => (body = findByName(route.sheet, "thumnCardBody")) !== null)
            verify(findByName(body, "thumnHeadline").text.indexOf("ربع الحزب") === 0, findByName(body, "thumnHeadline").text)
            verify(findByName(body, "hizbTrack").visible)
            compare(findByName(body, "thumnOpeningHeading").text, "يبدأ عند")
            verify(findByName(body, "thumnOpeningWords").text.length > 0)
            tryCompare(findByName(body, "hizbCell-7"), "arrival", 1, 3000)
            wait(200)
            grabImage(gallery.contentItem).save(testOutputDir + "/reader_thumn_card.png")
            const next = body.card.next
            verify(next > 1)
            // The step row lies under the sheet's fold: scrolled to, as a user would.
            let f = body.parent
            while (f && f.contentY === undefined)
                f = f.parent
            f.contentY = Math.max(0, f.contentHeight - f.height)
            wait(50)
            mouseClick(findByName(body, "thumnStep-next"))
            tryVerify(() => KitWindow.topRoute() === null, 5000)
            // The reader stands on the page of the next thumun's opening.
            tryVerify(() => at.reader.state.controller.currentPage >= found.page, 10000)
            SettingsController.setReaderFullPageFrame(false)
        }

        function test_hoverGlowMovesFromAyahToAyah() {
            if (!sampleAssets)
                skip("sample assets not built")
            const gallery = createTemporaryObject(galleryComponent, root)
            const at = openOnAHeader(gallery, 49)
            verify(at !== null)
            const ayah = at.leaf.guideAyahRect()
            verify(ayah)
            const hover = at.leaf.hover
            const first = at.surface.mapFromItem(null, ayah.x + ayah.width / 2, ayah.y + ayah.height / 2)
            mouseMove(at.surface, first.x - 5, first.y)
            mouseMove(at.surface, first.x, first.y)
            tryVerify(() => hover.ayah > 0 && hover.strength === 1, 5000)
            // The glow item is shown only while something glows.
            const glow = () => findAll(gallery.contentItem, "hoverGlow", []).filter(g => g.page === at.page)[0]
            verify(glow() && glow().visible)
            const firstAyah = hover.surah * 1000 + hover.ayah
            wait(200)
            grabImage(gallery.contentItem).save(testOutputDir + "/reader_hover_glow.png")
            // Down the page to the next ayahs: the glow follows.
            let moved = false
            for (let dy = 20; dy < 400 && !moved; dy += 20) {
                mouseMove(at.surface, first.x, first.y + dy)
                moved = hover.ayah > 0 && hover.surah * 1000 + hover.ayah !== firstAyah
            }
            verify(moved)
            verify(hover.strength <= 1)
            // With a tray open, no glow.
            mouseClick(at.surface, first.x, first.y, Qt.RightButton)
            tryVerify(() => at.leaf.selection.trayOpen, 10000)
            tryVerify(() => hover.strength === 0 && hover.ayah === 0, 5000)
            verify(!glow().visible)
            mouseMove(at.surface, first.x, first.y + 40)
            wait(200)
            compare(hover.strength, 0)
        }
    }
}
