import QtQuick
import QtTest
import Qirfa.Registry
import Qirfa.QuranController

TestCase {
    name: "QuranController"

    property var controller: Services.find("QuranController")

    SignalSpy {
        id: pageSpy
        target: controller
        signalName: "currentPageChanged"
    }

    function initTestCase() {
        tryCompare(controller, "isLoading", false)
        tryCompare(controller, "surahName", "الفَاتِحَةِ")
    }

    function test_surahs() {
        compare(controller.surahs.length, 3)
        compare(controller.surahs[2].nameAr, "آلِ عِمۡرَانَ")
        compare(controller.totalPages, 602)
    }

    function test_navigationUpdatesTheHeader() {
        pageSpy.clear()
        controller.navigateToPage(5)
        compare(controller.currentPage, 5)
        compare(pageSpy.count, 1)
        tryCompare(controller, "surahName", "آلِ عِمۡرَانَ")
        tryCompare(controller, "currentJuz", 2)
        compare(controller.currentHizb, 2)
        compare(controller.currentThumnId, 9)
        compare(controller.displayPageNumber, 5)
        verify(controller.isContentPage)
    }

    function test_jumpToAnAyahHighlightsIt() {
        controller.navigateToAyah(2, 12)
        tryCompare(controller, "currentPage", 3)
        compare(controller.highlightedAyah.surah, 2)
        compare(controller.highlightedAyah.ayah, 12)
        controller.clearHighlight()
        compare(controller.highlightedAyah, null)
    }

    function test_fahrasTabRequest() {
        compare(controller.fahrasTabRequest, null)
        controller.fahrasTabRequest = 2
        compare(controller.fahrasTabRequest, 2)
        controller.fahrasTabRequest = null
        compare(controller.fahrasTabRequest, null)
    }

    function test_rangeSelectionStartsIdle() {
        const selection = controller.rangeSelection
        compare(selection.stage, AyahRangeStage.Idle)
        verify(!selection.isActive)
        compare(selection.range, null)
    }

    function test_chromeIsPeekedOnceResolved() {
        compare(controller.peekChrome(4), null)
        controller.resolveChromeForLibyanPage(4)
        tryVerify(function() { return controller.peekChrome(4) !== null })
        compare(controller.peekChrome(4).surahName, "البَقَرَةِ")
        compare(controller.peekChrome(4).juz, 1)
    }

    function test_fahrasTabLabelsArePeekedOnceWorkedOut() {
        compare(controller.peekFahrasTabLabels(), null)
        controller.getFahrasTabLabels()
        tryVerify(function() { return controller.peekFahrasTabLabels() !== null })
        const tabs = controller.peekFahrasTabLabels().forUiTabs()
        compare(tabs.surah, "سورة")
        compare(tabs.thumn, "ثمن")
    }
}
