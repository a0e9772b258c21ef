import QtQuick
import Qirfa.Kit
import Qirfa.QuranAudio

// The set-up sheet's pickers over it: the surah (the voice's surahs), the thumn, hizb or juz
// of the current mode, and the voice, each a modal sheet at its height; an answer goes to the
// sheet's state only while that state is there (a sheet closed meanwhile takes nothing).
Item {
    id: pickers
    property Item sheet: null
    property var setup: null
    property var host: null
    visible: false

    readonly property var placeholders: ["اختر السورة", "اختر الثمن", "اختر الحزب", "اختر الجزء"]
    readonly property var units: ["آيات", "ثمن", "حزب", "جزء"]

    function factor(shortFactor, mediumFactor, tallFactor) {
        const w = pickers.sheet.Window.window
        return host.heightFactor(w ? w.width : pickers.sheet.width, w ? w.height : pickers.sheet.height,
                                 shortFactor, mediumFactor, tallFactor)
    }
    function show(component, factors, answer) {
        const s = pickers.setup
        AppModalBottomSheet.show(pickers.sheet, component, () => factor(factors[0], factors[1], factors[2]))
            .then(value => { if (value !== undefined && value !== null && s) answer(s, value) })
    }

    function pickSurah() {
        if (!setup || setup.surahPickerRows("").length === 0)
            return
        show(surahPicker, [0.82, 0.76, 0.72], (s, surah) => s.pickSurah(surah))
    }
    function pickSegment() {
        if (!setup || setup.segmentMode === 0 || setup.segmentPickerRows(setup.segmentMode, "").length === 0)
            return
        const mode = setup.segmentMode
        show(segmentPicker, [0.84, 0.78, 0.74], (s, number) => s.pickSegment(mode, number))
    }
    function pickReciter() {
        if (!setup || setup.reciterPickerRows().length === 0)
            return
        show(reciterPicker, [0.82, 0.76, 0.72], (s, id) => s.chooseReciter(id))
    }
    function openReciterDownloads() {
        ReciterNavigation.openSelected(pickers.sheet)
    }

    Component {
        id: surahPicker
        ListeningPickerSheet {
            id: picker
            objectName: "surahPicker"
            heading: "اختر السورة"
            hint: "ابحث باسم السورة أو رقمها"
            rowsFor: query => pickers.setup ? pickers.setup.surahPickerRows(query) : []
            onPicked: number => Kit.close(picker, number)
        }
    }
    Component {
        id: segmentPicker
        ListeningPickerSheet {
            id: picker
            objectName: "segmentPicker"
            quranTitles: true
            readonly property int mode: pickers.setup ? pickers.setup.segmentMode : 1
            heading: pickers.placeholders[mode]
            hint: "ابحث بالرقم أو بداية " + pickers.units[mode]
            rowsFor: query => pickers.setup ? pickers.setup.segmentPickerRows(mode, query) : []
            onPicked: number => Kit.close(picker, number)
        }
    }
    Component {
        id: reciterPicker
        ListeningReciterPicker {
            id: picker
            rows: pickers.setup ? pickers.setup.reciterPickerRows() : []
            onPicked: id => Kit.close(picker, id)
        }
    }
}
