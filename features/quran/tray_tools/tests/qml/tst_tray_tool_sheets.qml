import QtQuick
import Qirfa.Testing
import QtTest
import Qirfa.Theme
import Qirfa.Quran.TrayTools

// The pin sheet, the all-tools sheet and the mode row on the chrome's background, light and
// dark, saved beside the test binary for a look; their controls write through TrayTools.
TestCase {
    id: testCase
    name: "TrayToolSheets"
    when: windowShown
    visible: true
    width: 420
    height: 820

    Component { id: pinSheet; Rectangle { width: 420; height: 820; color: AppColors.card; property alias sheet: inner; TrayPinSheet { id: inner; anchors.fill: parent } } }
    Component { id: allSheet; Rectangle { width: 420; height: 1700; color: AppColors.card; property alias sheet: inner; TrayAllToolsSheet { id: inner; anchors.fill: parent; interactive: false } } }
    Component { id: shortAllSheet; Rectangle { width: 420; height: 500; color: AppColors.card; property alias sheet: inner; TrayAllToolsSheet { id: inner; anchors.fill: parent } } }
    Component { id: choicesSheet; Rectangle { width: 420; height: 320; color: AppColors.card; property alias sheet: inner; TafsirChoicesSheet { id: inner; width: 420 } } }
    Component { id: modeRow; Rectangle { width: 420; height: 160; color: AppColors.card; TrayModeSetting { width: 420 } } }

    function save(item, tag) {
        const image = grabImage(item)
        image.save(testOutputDir + "/tray_tools_" + tag + ".png")
    }

    function findNamed(item, name) {
        if (!item)
            return null
        if (item.objectName === name)
            return item
        const kids = item.children
        if (kids) {
            for (let i = 0; i < kids.length; ++i) {
                const found = findNamed(kids[i], name)
                if (found)
                    return found
            }
        }
        return null
    }

    function cleanup() {
        TrayTools.restorePinned()
        TrayTools.restoreOrder()
        for (let i = 0; i < 23; ++i)
            TrayTools.show(i, true)
        TrayTools.chooseMode(0)
        trayToolsTestTheme.setDark(false)
    }

    function test_pinSheet_data() { return [{ tag: "light", dark: false }, { tag: "dark", dark: true }] }
    function test_pinSheet(data) {
        trayToolsTestTheme.setDark(data.dark)
        const box = createTemporaryObject(pinSheet, testCase)
        TestFrames.render(box)
        const first = findNamed(box.sheet, "pin-wordMeanings")
        verify(first)
        const add = findNamed(findNamed(box.sheet, "pin-translation"), "pin-add")
        verify(add)
        verify(!add.enabled)
        save(box, "pin_sheet_" + data.tag)
        const remove = findNamed(findNamed(box.sheet, "pin-asbab"), "pin-remove")
        mouseClick(remove)
        compare(TrayTools.pinned.length, 3)
        tryVerify(() => findNamed(findNamed(box.sheet, "pin-translation"), "pin-add").enabled)
        TestFrames.render(box)
        save(box, "pin_sheet_three_" + data.tag)
    }

    function test_allToolsSheet_data() { return [{ tag: "light", dark: false }, { tag: "dark", dark: true }] }
    function test_allToolsSheet(data) {
        trayToolsTestTheme.setDark(data.dark)
        TrayTools.show(1, false)
        const box = createTemporaryObject(allSheet, testCase)
        TestFrames.render(box)
        const row = findNamed(box.sheet, "tool-audio")
        verify(row)
        const toggle = findNamed(row, "tool-switch")
        verify(!toggle.value)
        mouseClick(toggle)
        verify(TrayTools.isShown(1))
        save(box, "all_tools_sheet_" + data.tag)
    }

    // A tool dragged below the last row in view scrolls the sheet while it overlaps the edge,
    // and drops at the end of the list.
    function test_aRowDraggedToTheEdgeScrollsTheSheet() {
        const box = createTemporaryObject(shortAllSheet, testCase)
        TestFrames.render(box)
        const sheet = box.sheet
        verify(sheet.contentHeight > sheet.height + 200)
        const tools = sheet.tools
        const first = tools[0]
        const row = findNamed(sheet, "tool-" + TrayTools.name(first))
        let grip = null
        for (let i = 0; i < row.children.length && !grip; ++i) {
            const kids = row.children[i].children
            for (let j = 0; j < kids.length; ++j) {
                if (kids[j].label !== undefined && kids[j].dropped !== undefined)
                    grip = kids[j]
            }
        }
        verify(grip !== null, "the row's drag handle")
        const start = grip.mapToItem(box, grip.width / 2, grip.height / 2)
        mousePress(box, start.x, start.y)
        // Down past the last row in view, to the sheet's bottom edge, and held there.
        const bottom = box.height - 8
        for (let y = start.y + 10; y < bottom; y += 20)
            mouseMove(box, start.x, y)
        mouseMove(box, start.x, bottom)
        verify(grip.active)
        tryVerify(() => sheet.atYEnd, 10000, "scrolled to " + sheet.contentY)
        mouseRelease(box, start.x, bottom)
        tryVerify(() => TrayTools.orderedTools().length === tools.length)
        compare(TrayTools.orderedTools()[tools.length - 1], first)
    }

    function test_modeRow_data() { return [{ tag: "light", dark: false }, { tag: "dark", dark: true }] }
    function test_modeRow(data) {
        trayToolsTestTheme.setDark(data.dark)
        TrayTools.chooseMode(1)
        const box = createTemporaryObject(modeRow, testCase)
        TestFrames.render(box)
        save(box, "mode_setting_" + data.tag)
        compare(TrayTools.mode, 1)
    }

    function test_tafsirChoices() {
        const books = TafsirChoices.books([
            { id: "tafsir_tabari", type: "tafsirBook", status: "available", title_ar: "جامع البيان", author_ar: "مؤلف الكتاب", sort_order: 2 },
            { id: "tafsir_later", type: "tafsirBook", status: "downloadable", title_ar: "غير منزل", sort_order: 0 },
            { id: "translation_en", type: "translation", status: "available", title_ar: "ترجمة", sort_order: 0 },
            { id: "tafsir_muyassar", type: "tafsirBook", status: "available", title_ar: "التفسير الميسر", sort_order: 9 }
        ])
        compare(books.map(b => b.id), ["tafsir_muyassar", "tafsir_tabari"])
        const box = createTemporaryObject(choicesSheet, testCase)
        box.sheet.books = books
        TestFrames.render(box)
        verify(findNamed(box.sheet, "tafsir-choice-tafsir_muyassar"))
        save(box, "tafsir_choices")
        box.sheet.books = []
        // The heading alone.
        verify(findNamed(box.sheet, "tafsir-choice-tafsir_muyassar") === null)
    }
}
