import QtQuick
import Qirfa.Testing
import QtTest
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Settings
import Qirfa.Quran.ReaderSettings
import Qirfa.Quran.Reflow

TestCase {
    id: testCase
    name: "ReaderSettings"
    when: windowShown
    visible: true
    width: 760
    height: 900

    Component {
        id: sheetComponent
        QuranReaderSettingsSheet { width: testCase.width; height: testCase.height }
    }

    function makeSheet(properties) {
        const sheet = createTemporaryObject(sheetComponent, testCase, properties || {})
        verify(sheet)
        TestFrames.render(sheet)
        return sheet
    }
    function save(item, name) {
        grabImage(item).save(testOutputDir + "/" + name + ".png")
    }
    // Scrolls the sheet so the item is in view.
    function reveal(sheet, item) {
        const y = item.mapToItem(sheet.flickable.contentItem, 0, 0).y
        sheet.flickable.contentY = Math.max(0, Math.min(y - 120, sheet.flickable.contentHeight - sheet.flickable.height))
        TestFrames.render(sheet)
    }
    function subtitleOf(item) {
        return findChild(item, "tile-subtitle").text
    }

    function init() {
        SettingsController.setReaderAudioAyahHighlight(true)
        SettingsController.setReaderAudioWordHighlight(true)
        SettingsController.setAudioRepeatCount(0)
        SettingsController.setAudioPlaybackSpeed(1.0)
        SettingsController.setMushafTheme("classic")
        SettingsController.setThemeMode("light")
        settingsTest.clear()
        wait(20)
    }

    function test_sheetIsSavedInLightAndDark_data() {
        return [{ tag: "light", dark: false }, { tag: "dark", dark: true }]
    }
    function test_sheetIsSavedInLightAndDark(data) {
        ReaderSettingsRules.useGalleryPalette(data.dark)
        const sheet = makeSheet()
        save(sheet, "reader_settings_" + data.tag)
        sheet.flickable.contentY = sheet.flickable.contentHeight / 2 - sheet.height / 2
        wait(50)
        save(sheet, "reader_settings_middle_" + data.tag)
        sheet.flickable.contentY = Math.max(0, sheet.flickable.contentHeight - sheet.flickable.height)
        wait(50)
        save(sheet, "reader_settings_end_" + data.tag)
        ReaderSettingsRules.useGalleryPalette(false)
    }

    function test_theReflowCardShowsOnAndOff_data() {
        return [{ tag: "light", dark: false }, { tag: "dark", dark: true }]
    }
    function test_theReflowCardShowsOnAndOff(data) {
        ReaderSettingsRules.useGalleryPalette(data.dark)
        const sheet = makeSheet()
        const card = findChild(sheet, "reflow-size-card")
        verify(card)
        ReflowPrefs.setZoom(1.5)
        tryCompare(findChild(card, "reflow-size-value"), "text", "×1.5")
        verify(findChild(card, "reflow-follow-line").visible)
        TestFrames.render(sheet)
        save(sheet, "reader_settings_reflow_on_" + data.tag)
        ReflowPrefs.setZoom(1.0)
        tryCompare(findChild(card, "reflow-size-description"), "text", "الصفحة كما طُبعت.")
        verify(!findChild(card, "reflow-follow-line").visible)
        ReaderSettingsRules.useGalleryPalette(false)
    }

    function test_switchRowWritesTheSettingAtOnce() {
        const sheet = makeSheet()
        const row = sheet.ayahRow
        reveal(sheet, row)
        verify(row.value)
        mouseClick(row.trailingItem)
        tryCompare(SettingsController, "readerAudioAyahHighlight", false)
        compare(settingsTest.storedBool("reader_audio_ayah_highlight"), false)
        // A tap elsewhere on the row sets the negation.
        mouseClick(row, row.width / 2, 10)
        tryCompare(SettingsController, "readerAudioAyahHighlight", true)
    }

    function test_wordRowFollowsTheAyahRowWithoutChangingItsValue() {
        const sheet = makeSheet()
        reveal(sheet, sheet.wordRow)
        SettingsController.setReaderAudioAyahHighlight(false)
        tryCompare(sheet.wordRow, "opacity", 0.46)
        verify(sheet.wordRow.disabled)
        mouseClick(sheet.wordRow.trailingItem)
        mouseClick(sheet.wordRow, sheet.wordRow.width / 2, 10)
        wait(50)
        compare(SettingsController.readerAudioWordHighlight, true)
        SettingsController.setReaderAudioAyahHighlight(true)
        tryCompare(sheet.wordRow, "opacity", 1)
        compare(sheet.wordRow.value, true)
    }

    function test_foldSubtitleFollowsTheGoldEdge() {
        const sheet = makeSheet()
        SettingsController.setReaderGoldPageEdge(false)
        tryCompare(sheet.foldRow, "subtitle", "خط خفيف على طرف الصفحة وعند كعبها.")
        SettingsController.setReaderGoldPageEdge(true)
        tryCompare(sheet.foldRow, "subtitle", "خط خفيف عند كعب الصفحة.")
    }

    function test_repeatSegmentOfTheStoredCount_data() {
        return [
            { tag: "4", count: 4, segment: 3 },
            { tag: "1", count: 1, segment: 1 },
            { tag: "20", count: 20, segment: 4 },
            { tag: "0", count: 0, segment: 0 },
            { tag: "-1", count: -1, segment: 5 }
        ]
    }
    function test_repeatSegmentOfTheStoredCount(data) {
        const sheet = makeSheet()
        SettingsController.setAudioRepeatCount(data.count)
        tryCompare(sheet.repeatTile, "selectedIndex", data.segment)
        compare(SettingsController.audioRepeatCount, data.count)
        compare(sheet.repeatTile.subtitle, ReaderSettingsRules.repeatSubtitle(data.count))
    }

    function test_choosingASegmentStoresItsValue() {
        const sheet = makeSheet()
        sheet.repeatTile.chosen(4)
        tryCompare(SettingsController, "audioRepeatCount", 10)
        sheet.speedTile.chosen(3)
        tryCompare(SettingsController, "audioPlaybackSpeed", 1.5)
    }

    function test_unlistedSpeedShowsOneWithItsSubtitle() {
        const sheet = makeSheet()
        SettingsController.setAudioPlaybackSpeed(1.3)
        tryCompare(sheet.speedTile, "subtitle", "تلاوة أسرع.")
        compare(sheet.speedTile.selectedIndex, 1)
        fuzzyCompare(SettingsController.audioPlaybackSpeed, 1.3, 0.0001)
    }

    function test_pickerModeAndUnknownFamily() {
        const sheet = makeSheet()
        const strip = sheet.picker.strip
        compare(strip.offset(), 0)
        SettingsController.setThemeMode("system")
        tryCompare(sheet.picker.state, "modeIndex", 2)
        SettingsController.setMushafTheme("no_such_family")
        tryCompare(sheet.picker.state, "selectedIndex", -1)
        wait(50)
        compare(sheet.picker.strip.offset(), 0)
    }

    function test_pickerRevealsTheNinthFamily() {
        // Narrow enough that the chips scroll.
        const sheet = makeSheet({ width: 420 })
        const entries = sheet.picker.state.entries
        compare(entries.length, 9)
        SettingsController.setMushafTheme(entries[8].id)
        tryCompare(sheet.picker.state, "selectedIndex", 8)
        tryVerify(() => sheet.picker.lastRevealed === 8)
        const strip = sheet.picker.strip
        verify(strip.maxOffset > 0)
        fuzzyCompare(strip.offset(), Math.min(584, strip.maxOffset), 0.5)
        reveal(sheet, sheet.picker)
        wait(100)
        save(sheet, "theme_picker_ninth")
        // The same selection again does not scroll: the user may move the strip freely.
        strip.setOffset(0)
        sheet.picker.revealSelected()
        compare(strip.offset(), 0)
    }

    function test_studyRowClosesTheSheetThenPushes() {
        const sheet = makeSheet()
        const row = findChild(sheet, "study-row-irab")
        verify(row)
        reveal(sheet, row)
        mouseClick(row, row.width / 2, 10)
        tryVerify(() => settingsTest.pushed().length === 1)
        compare(settingsTest.pushed()[0], "FeatureBrowseScreen.qml|irab")
    }

    function test_statisticsOpenTheirOwnScreen() {
        settingsTest.clear()
        verify(StudyScreens.push("ReadingStatsScreen", {}, testCase))
        verify(StudyScreens.push("NotesScreen", {}, testCase))
        verify(StudyScreens.push("KhatmaScreen", { jumpToPage: page => {} }, testCase))
        verify(StudyScreens.push("BookmarksScreen", {}, testCase))
        verify(StudyScreens.push("TasmeeHistoryScreen", { jumpToPage: page => {} }, testCase))
        compare(settingsTest.pushed(), ["ReadingStatsScreen.qml", "NotesScreen.qml", "KhatmaScreen.qml", "BookmarksScreen.qml",
                                        "TasmeeHistoryScreen.qml"])
    }

    // The menu's "محتوى" → "التفسير", the study tile "التفسير" and the search's hits reach the
    // library's own screens by name.
    function test_theLibrarysScreensOpenTheirOwn() {
        settingsTest.clear()
        verify(StudyScreens.pushTafsirBooks(testCase))
        verify(StudyScreens.push("LibraryPacksScreen", { kind: "translation" }, testCase))
        verify(StudyScreens.push("TafsirReaderScreen", { bookId: "tafsir_sample_1" }, testCase))
        compare(settingsTest.pushed(), ["TafsirBooksScreen.qml", "LibraryPacksScreen.qml", "TafsirReaderScreen.qml"])
    }
}
