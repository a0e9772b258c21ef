import QtQuick
import QtTest
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Study

// The mark sheet (its six swatches, saving, the update with "حذف", dismissal) and the marks
// list with its screen (the header's count, the chips and the search together, deleting with
// its undo, the empty view, a failed load with its retry), over the sample assets' text and
// pages. Pictures of each go beside the test binary.
Item {
    id: root
    width: 1280
    height: 860

    Component {
        id: screenComponent
        NotesScreen { anchors.fill: parent }
    }

    TestCase {
        name: "MarksNotes"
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

        function save(item, name) {
            grabImage(item).save(testOutputDir + "/" + name + ".png")
        }

        function openSheet(request) {
            let answer = null
            MarkSheet.show(root, request).then(changed => { answer = changed })
            tryVerify(() => MarkSheet.openedSheet !== null, 5000)
            const route = KitWindow.topRoute()
            tryCompare(route, "progress", 1, 5000)
            return { sheet: MarkSheet.openedSheet, route: route, answer: () => answer }
        }

        function waitGone(route) {
            tryVerify(() => KitWindow.topRoute() !== route, 5000)
            tryVerify(() => !route.visible, 5000)
        }

        function cleanup() {
            studyTest.dark(false)
        }

        function test_aNewMarkIsSavedInTheChosenColour() {
            studyTest.seed("none")
            const opened = openSheet({ surah: 2, ayah: 255, title: "سورة البقرة · الآية ٢٥٥", text: "", mark: null })
            const sheet = opened.sheet
            // Six swatches sharing the width, gold chosen.
            const row = sheet.swatchRow
            compare(row.children.length - 1, 6) // and the repeater
            for (let i = 0; i < 6; ++i) {
                const swatch = findByName(row, "markSwatch" + i)
                fuzzyCompare(swatch.width, row.width / 6, 0.01)
                compare(swatch.selected, i === 0)
            }
            compare(sheet.state.saveLabel, "حفظ العلامة")
            verify(!sheet.deleteButton.visible)
            verify(sheet.saveButton.height >= 48)
            verify(sheet.ayahBox.height <= 140)
            if (sampleAssets)
                tryVerify(() => sheet.printedAyah.printed, 10000) // for the picture
            save(root, "mark_sheet_new_light")

            mouseClick(findByName(row, "markSwatch1"))
            compare(sheet.state.colour, 1)
            mouseClick(findByName(row, "markSwatch1")) // again: still chosen
            compare(findByName(row, "markSwatch1").selected, true)
            compare(findByName(row, "markSwatch0").selected, false)
            sheet.noteField.forceActiveFocus()
            keyClick(Qt.Key_A)
            keyClick(Qt.Key_Return) // a new line, not a send
            keyClick(Qt.Key_B)
            compare(sheet.noteField.text, "a\nb")
            mouseClick(sheet.saveButton)
            tryVerify(() => opened.answer() === true, 5000)
            waitGone(opened.route)
            compare(studyTest.markColour(2, 255), 1)
            compare(studyTest.markNote(2, 255), "a\nb")
        }

        function test_aMarkedAyahOffersDeleteAndDismissWritesNothing() {
            studyTest.seed("none")
            studyTest.dark(true)
            const opened = openSheet({ surah: 1, ayah: 2, title: "سورة الفاتحة · الآية ٢", text: "",
                                       mark: { colour: 3, note: "ملاحظة تجريبية" } })
            const sheet = opened.sheet
            compare(sheet.state.saveLabel, "تحديث")
            verify(sheet.deleteButton.visible)
            verify(sheet.deleteButton.height >= 48)
            compare(findByName(sheet.swatchRow, "markSwatch3").selected, true)
            compare(sheet.noteField.text, "ملاحظة تجريبية")
            // The two buttons share the row one to two, 10 apart.
            fuzzyCompare(sheet.saveButton.width, 2 * sheet.deleteButton.width, 0.5)
            if (sampleAssets)
                tryVerify(() => sheet.printedAyah.printed, 10000) // for the picture
            save(root, "mark_sheet_update_dark")
            keyClick(Qt.Key_Escape)
            tryVerify(() => opened.answer() === false, 5000)
            waitGone(opened.route)
            compare(studyTest.markColour(1, 2), -1)
        }

        function test_theScreenListsFiltersDeletesAndUndoes() {
            if (!sampleAssets)
                skip("sample assets not built")
            studyTest.seed("sample")
            const screen = createTemporaryObject(screenComponent, root)
            const view = screen.marks
            tryCompare(view.state, "body", "list", 10000)
            const subtitle = findByName(screen, "savedHeaderSubtitle")
            compare(subtitle.text, "5 علامة")
            compare(findByName(screen, "savedHeaderTitle").text, "العلامات والملاحظات")
            tryVerify(() => findByName(view.list.contentItem, "markCard0") !== null)
            wait(1500) // the printed words and names
            save(root, "marks_list_light")

            // A chip and a query together.
            const chips = findByName(screen, "marksFilterRow")
            let green = null
            tryVerify(() => (green = findByName(chips, "filterChip1")) !== null)
            mouseClick(green)
            compare(view.state.shownCount, 2)
            view.searchInput.text = "ملاحظة"
            compare(view.state.shownCount, 1)
            compare(subtitle.text, "5 علامة") // all marks, not the shown ones
            view.searchInput.text = ""
            mouseClick(findByName(chips, "filterChip-1"))
            compare(view.state.shownCount, 5)

            // Delete the first card, then its undo puts it back in place.
            const first = view.state.shown[0]
            let trash = null
            tryVerify(() => (trash = findByName(view.list.contentItem, "markCard0")) !== null)
            mouseClick(findByName(trash, "markDelete"))
            tryCompare(view.state, "count", 4, 5000)
            tryVerify(() => AppToast.current !== null && AppToast.current.message === "حُذفت العلامة", 5000)
            compare(AppToast.current.actionLabel, "تراجع")
            AppToast.current.takeAction()
            tryCompare(view.state, "count", 5, 5000)
            compare(view.state.shown[0].surah, first.surah)
            compare(view.state.shown[0].ayah, first.ayah)

            // The export menu at its button; copying puts the shown marks on the clipboard.
            const exporter = view.exportButton
            verify(exporter.enabled)
            mouseClick(exporter)
            let menu = null
            tryVerify(() => (menu = KitWindow.topRoute()) !== null && menu.objectName === "glassMenuRoute", 10000)
            tryCompare(menu, "progress", 1, 5000)
            compare(findByName(menu.contentItem, "glassMenuTitle").text, "تصدير العلامات")
            save(root, "marks_export_menu_light")
            mouseClick(findByName(menu.contentItem, "glassMenuRow-0"))
            tryVerify(() => studyTest.clipboard().startsWith("# العلامات\n"), 5000)
            tryVerify(() => AppToast.current !== null && AppToast.current.message === "نُسخت 5 علامة كنص Markdown", 5000)
            tryVerify(() => KitWindow.topRoute() === null, 5000)
            // Nothing shown: nothing to export.
            view.searchInput.text = "لا شيء هنا"
            compare(view.state.body, "noResults")
            verify(!exporter.enabled)
            view.searchInput.text = ""

            studyTest.dark(true)
            wait(300)
            save(root, "marks_list_dark")
        }

        function test_noMarksShowsTheEmptyView() {
            studyTest.seed("none")
            const screen = createTemporaryObject(screenComponent, root)
            tryCompare(screen.marks.state, "body", "empty", 10000)
            verify(findByName(screen, "marksEmpty").visible)
            verify(!findByName(screen, "marksFilterRow").visible)
            compare(findByName(screen, "savedHeaderSubtitle").text, "0 علامة")
            compare(findByName(screen, "marksEmptyText").text,
                    "لا توجد علامات بعد\nاضغط مطولاً على آية ثم اختر «ملاحظة على الآية»")
            save(root, "marks_empty_light")
        }

        function test_aFailedLoadSaysSoAndRetries() {
            studyTest.breakStore()
            const screen = createTemporaryObject(screenComponent, root)
            tryCompare(screen.marks.state, "body", "failed", 10000)
            verify(findByName(screen, "marksFailed").visible)
            verify(!findByName(screen, "marksEmpty").visible)
            compare(findByName(screen, "savedHeaderSubtitle").text, "…")
            studyTest.seed("sample")
            mouseClick(findByName(screen, "marksRetry"))
            tryCompare(screen.marks.state, "body", "list", 10000)
        }
    }
}
