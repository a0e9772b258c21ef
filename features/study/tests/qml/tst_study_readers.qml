import QtQuick
import QtQuick.Controls
import QtTest
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Study

// The full-screen study readers: the card reader (a left-to-right section, absent headings
// and sources, copy, share, the typed ayah without printed words), the surah information
// screen (the facts, the chips and their jump, a range chip that closes the screen first,
// copy, Arabic-Indic numerals), the size buttons over the shared scale and two screens
// following it while one lies under the other, and the test screen over the sample data in
// light and dark at 1280 × 860 and 420 wide (pictures beside the test binary).
Item {
    id: root
    width: 1280
    height: 860

    StackView {
        id: stack
        anchors.fill: parent
    }

    Component {
        id: readerComponent
        AyahCardReaderScreen {}
    }
    Component {
        id: surahComponent
        SurahInfoScreen {}
    }
    Component {
        id: plainComponent
        Item {}
    }
    Component {
        id: galleryComponent
        StudyReaderGallery {}
    }

    // A record in the study database's keys, in the texts' line conventions.
    readonly property var record: ({
        revelationType: "مكية",
        revelationOrder: 69,
        introduction: "عيّنة: نص تمهيدي في 3 أسطر\nيلتحق بما قبله.\nتبدأ بقوله تعالى: {آية 12}.",
        names: "عيّنة: الاسم",
        purposes: null,
        topics: "عيّنة: مقدمة.\n* ركوعاتها:\n1. أول (1-8)\n2. ثان (٩-١٢)\nينظر: الصفحة 293.",
        virtues: null,
        prophetGuidance: null
    })

    TestCase {
        name: "StudyReaders"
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
            out = out || []
            if (!item)
                return out
            if (item.objectName === name)
                out.push(item)
            for (let i = 0; i < item.children.length; ++i)
                findAll(item.children[i], name, out)
            return out
        }
        function save(item, name) {
            grabImage(item).save(testOutputDir + "/" + name + ".png")
        }
        // The middle of the points of a text item over the link, scanning it 3 px at a time;
        // null when there is none.
        function linkPoint(item, link) {
            const points = []
            for (let y = 1; y < item.height; y += 3) {
                for (let x = 1; x < item.width; x += 3) {
                    if (item.linkAt(x, y) === link)
                        points.push(Qt.point(x, y))
                }
            }
            return points.length ? points[Math.floor(points.length / 2)] : null
        }
        function western(text) {
            return text.replace(/[٠-٩]/g, (d) => String(d.charCodeAt(0) - 0x660))
        }

        function init() {
            studyTest.recordShares()
            studyTest.setStudyScale(1.0)
            studyTest.takeSelectionTicks()
        }
        function cleanup() {
            stack.clear(StackView.Immediate)
            studyTest.easternNumerals(false)
            studyTest.dark(false)
            studyTest.setStudyScale(1.0)
            root.width = 1280
            root.height = 860
        }

        function openReader(sections, surah, ayah) {
            return stack.push(readerComponent, {
                title: "الترجمة", surah: surah || 2, ayah: ayah || 254, icon: 0xF57D,
                ayahText: "نص الآية", subtitle: "عيّنة", sections: sections
            }, StackView.Immediate)
        }

        // A left-to-right section lays out left to right inside the right-to-left screen; an
        // empty heading and a missing source give no lines; only the second section has a
        // divider above it.
        function test_cardReaderSections() {
            const screen = openReader([
                { body: "نص عربي", heading: "", source: "" },
                { body: "An English text", heading: "English", source: "A translator", direction: "ltr" }
            ])
            tryVerify(() => findAll(screen, "cardReaderBody").length === 2)
            const sections = findAll(screen, "cardReaderBody")
            const arabic = sections[0].parent
            const english = sections[1].parent
            verify(arabic.LayoutMirroring.enabled)
            verify(!english.LayoutMirroring.enabled)
            compare(english.leftToRight, true)
            compare(sections[1].effectiveHorizontalAlignment, TextEdit.AlignLeft)
            compare(sections[0].effectiveHorizontalAlignment, TextEdit.AlignRight)
            verify(!findByName(arabic, "cardReaderHeading").visible)
            verify(!findByName(arabic, "cardReaderSource").visible)
            verify(findByName(english, "cardReaderHeading").visible)
            compare(findByName(english, "cardReaderSource").text, "المصدر: A translator")
            verify(!arabic.divided)
            verify(english.divided)
            // The heading sits at the left edge of a left-to-right section.
            const heading = findByName(english, "cardReaderHeading")
            compare(heading.mapToItem(english, 0, 0).x, 0)
            compare(screen.readerState.plainText, "نص عربي\n\nAn English text")
        }

        // Sections past the first four come right after the first frame; copy takes them all.
        function test_cardReaderLongList() {
            const sections = []
            for (let i = 1; i <= 6; ++i)
                sections.push({ body: "نص " + i })
            const screen = openReader(sections)
            tryVerify(() => findAll(screen, "cardReaderBody").length === 6, 3000)
            compare(findAll(screen, "cardReaderBody")[5].plain, "نص 6")
            compare(screen.readerState.plainText.split("\n\n").length, 6)
        }

        // Copy: the bodies on the clipboard and the toast; share: the ayah then the bodies,
        // anchored at the screen, and the toast of the copied share.
        function test_cardReaderCopyAndShare() {
            const screen = openReader([{ body: "أول", heading: "عنوان" }, { body: "ثان", source: "مصدر" }])
            mouseClick(findByName(screen, "studyReaderCopy"))
            compare(studyTest.clipboard(), "أول\n\nثان")
            tryVerify(() => AppToast.current !== null && AppToast.current.message === "تم النسخ", 3000)
            mouseClick(findByName(screen, "studyReaderShare"))
            tryVerify(() => studyTest.sharedTexts().length === 1, 3000)
            compare(studyTest.sharedTexts()[0], "نص الآية\n\nأول\n\nثان")
            verify(studyTest.lastShareAnchored())
        }

        // A body's selection: "نسخ" of the right-click menu and Ctrl+C copy it as plain text.
        function test_bodySelectionCopies() {
            const screen = openReader([{ body: "سطر أول\nسطر ثان" }])
            const body = findByName(screen, "cardReaderBody")
            body.selectAll()
            compare(body.copySelection(), true)
            compare(studyTest.clipboard(), "سطر أول\nسطر ثان")
            body.select(0, 3)
            mouseClick(body, 10, 10, Qt.RightButton)
            tryVerify(() => body.menu !== null && body.menu.opened, 2000)
            const menu = body.menu
            const copy = menu.itemAt(0)
            verify(copy.enabled)
            copy.triggered()
            compare(studyTest.clipboard(), "سطر")
            menu.close()
            body.forceActiveFocus()
            body.select(4, 7)
            keyClick(Qt.Key_C, Qt.ControlModifier)
            compare(studyTest.clipboard(), "أول")
        }

        // Without the printed words (no such ayah) the typed text stands in.
        function test_cardReaderTypedAyah() {
            const screen = openReader([{ body: "نص" }], 300, 1)
            tryVerify(() => findByName(screen, "cardReaderTypedAyah") !== null, 5000)
            compare(findByName(screen, "cardReaderTypedAyah").text, "نص الآية")
        }

        // The size buttons step the shared scale (a tick each), the bodies follow, and a
        // screen under another follows too; a closed screen listens no more.
        function test_scaleFollowsUnderAnotherScreen() {
            const under = openReader([{ body: "نص" }])
            const base = under.textScale.listeners()
            const top = stack.push(surahComponent, { facts: { surah: 1, name: "الفاتحة", ayahCount: 7, info: null } },
                                   StackView.Immediate)
            compare(under.textScale.listeners(), base + 1)
            studyTest.setStudyScale(1.42)
            const grow = findByName(top, "studyScaleGrow")
            verify(grow.active)
            mouseClick(grow)
            compare(studyTest.takeSelectionTicks(), 1)
            compare(top.textScale.current, 1.5)
            verify(!grow.active)
            mouseClick(grow)
            compare(studyTest.takeSelectionTicks(), 0)
            compare(top.textScale.current, 1.5)
            // The reader under the information screen followed both changes.
            compare(under.textScale.current, 1.5)
            compare(under.textScale.changes, 2)
            fuzzyCompare(findByName(under, "cardReaderBody").size, 18 * 1.5, 0.001)
            // Closed, the information screen listens no more.
            stack.pop(StackView.Immediate)
            tryVerify(() => under.textScale.listeners() === base, 3000)
            mouseClick(findByName(under, "studyScaleShrink"))
            compare(under.textScale.current, 1.42)
            compare(studyTest.takeSelectionTicks(), 1)
            studyTest.setStudyScale(0.86)
            verify(!findByName(under, "studyScaleShrink").active)
        }

        // The screen, once its list has built the rows in sight.
        function openSurah(info, surah) {
            const screen = stack.push(surahComponent, {
                facts: { surah: surah || 18, name: "الكهف", ayahCount: 110, info: info }
            }, StackView.Immediate)
            waitForRendering(screen)
            return screen
        }

        // The facts, the chips of two sections, the blocks by kind, the range chips in the
        // edition's numbering, everything in Arabic-Indic digits but the quotation's.
        function test_surahInfoLayout() {
            studyTest.easternNumerals(true)
            const screen = openSurah(root.record)
            const view = screen.view
            const cells = findAll(view, "surahInfoCellValue").map(t => t.text)
            compare(cells, ["مكية", "١١٠", "١٨", "٦٩"])
            compare(findAll(view, "surahInfoChip").length, 3)
            compare(findAll(view, "surahInfoSection").length, 3)
            verify(findByName(view, "surahInfoPoint") !== null)
            const items = findAll(view, "surahInfoItem")
            compare(items.length, 2)
            verify(items[0].text.indexOf("ayah:1") >= 0)
            verify(items[1].text.indexOf("ayah:9") >= 0)
            compare(view.viewModel.rows.filter(r => r.ranged).map(r => r.rangeText), ["الآيات ١-٨", "الآيات ٩-١٢"])
            const labels = findAll(view, "surahInfoItemLabel").filter(l => l.visible).map(l => l.children[0].text)
            compare(labels, ["١", "٢"])
            const reference = findAll(view, "surahInfoReference").filter(r => r.visible)
            compare(reference[0].text, "ينظر: الصفحة ٢٩٣.")
            const paragraphs = findAll(view, "surahInfoParagraph").filter(p => p.visible)
            // The wrapped line joined its paragraph; the quotation kept its digits.
            verify(paragraphs[0].text.indexOf("٣ أسطر يلتحق") >= 0)
            verify(paragraphs[1].text.indexOf("﴿آية 12﴾") >= 0)
            compare(findByName(view, "surahInfoSource").text, view.viewModel.sourceLine)
        }

        // One section: no chip row; none: the facts panel with the ayahs and the place alone.
        function test_surahInfoWithoutChips() {
            let screen = openSurah({ names: "عيّنة: الاسم" })
            verify(!findByName(screen.view, "surahInfoChips").visible)
            stack.clear(StackView.Immediate)
            screen = openSurah(null, 1)
            compare(findAll(screen.view, "surahInfoCellValue").map(t => western(t.text)), ["110", "1"])
            compare(findAll(screen.view, "surahInfoSection").length, 0)
            mouseClick(findByName(screen, "studyReaderCopy"))
            compare(studyTest.clipboard(), screen.view.viewModel.plainText)
            verify(studyTest.clipboard().startsWith("عن سورة الكهف\n"))
        }

        // A chip scrolls its section into sight with a tick; a range chip closes the screen
        // first and then opens its first ayah.
        function test_surahInfoJumpAndRange() {
            root.width = 420
            root.height = 480
            let opened = null
            stack.push(plainComponent, {}, StackView.Immediate)
            const screen = stack.push(surahComponent, {
                facts: { surah: 18, name: "الكهف", ayahCount: 110, info: root.record },
                openAyahAction: (s, a) => { opened = [s, a, stack.depth] }
            }, StackView.Immediate)
            waitForRendering(screen)
            const view = screen.view
            verify(view.contentHeight > view.height)
            const chips = findAll(view, "surahInfoChip")
            mouseClick(chips[2])
            compare(studyTest.takeSelectionTicks(), 1)
            tryVerify(() => view.contentY > 0, 2000)
            tryVerify(() => !view.moving && !view.flicking, 2000)
            wait(400)
            // The second item's chip: where its text holds the link.
            const item = findAll(view, "surahInfoItem")[1]
            const at = linkPoint(item, "ayah:9")
            verify(at !== null)
            mouseClick(item, at.x, at.y)
            verify(opened !== null)
            compare(opened[0], 18)
            compare(opened[1], 9)
            compare(opened[2], 1) // popped before opening
            tryVerify(() => !stack.busy, 3000)
        }

        // The test screen over the sample data: the card reader over the real translations of
        // 2:255 and the surah information of surah 18, light and dark, wide and narrow.
        function test_sampleScreens_data() {
            return [
                { tag: "card light", screen: "card", dark: false, width: 1280 },
                { tag: "card dark", screen: "card", dark: true, width: 1280 },
                { tag: "card narrow", screen: "card", dark: false, width: 420 },
                { tag: "surah_info light", screen: "surah_info", dark: false, width: 1280 },
                { tag: "surah_info dark", screen: "surah_info", dark: true, width: 1280 },
                { tag: "surah_info narrow", screen: "surah_info", dark: true, width: 420 }
            ]
        }
        function test_sampleScreens(data) {
            if (!sampleAssets)
                skip("sample assets not built")
            studyTest.dark(data.dark)
            studyTest.galleryScreen(data.screen)
            root.width = data.width
            const gallery = createTemporaryObject(galleryComponent, root)
            gallery.load()
            tryVerify(() => gallery.ready, 20000)
            let screen
            if (data.screen === "card") {
                const p = gallery.cardReader
                compare(p.sections.length, 3)
                compare(p.sections[0].direction, "ltr")
                compare(p.sections[2].direction, "rtl")
                screen = stack.push(readerComponent, p, StackView.Immediate)
                tryVerify(() => findByName(screen, "cardReaderPrintedAyah").printed, 10000)
            } else {
                const facts = gallery.surahFacts
                verify(facts.info !== undefined)
                screen = stack.push(surahComponent, { facts: facts }, StackView.Immediate)
                waitForRendering(screen)
                verify(findAll(screen.view, "surahInfoChip").length >= 2)
                verify(findAll(screen.view, "surahInfoItem").length >= 2)
            }
            tryVerify(() => AppToast.current === null, 5000)
            wait(300)
            save(root, "study_reader_" + data.tag.replace(" ", "_"))
        }
    }
}
