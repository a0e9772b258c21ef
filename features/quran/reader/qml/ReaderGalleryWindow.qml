import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Settings
import Qirfa.Quran.Reader
import Qirfa.QuranShell.Commands

// The window of the reader's test screen, shown in test mode with SQ_GALLERY=reader: the
// reader alone, with the desktop's reader keys (arrows, Page Up and Down, Space) until the
// shell hosts it. SQ_GALLERY_PAGE opens it on a page; SQ_GALLERY_TURN=1 starts a page turn
// and holds it half way (for screenshots); SQ_GALLERY_THEME and SQ_GALLERY_LAYOUT set the
// theme mode and the continuous scroll; SQ_GALLERY_TOUR=<step> shows the reader's tour from
// that step (SQ_GALLERY_TOUR_HINT holds its hint still); SQ_GALLERY_AYAH, SQ_GALLERY_RANGE and
// SQ_GALLERY_RECITE show the washes (ReaderGallery.applyTestOverlays); SQ_GALLERY_BARS=hidden
// hides the bars, so each page shows its own chrome; SQ_GALLERY_RETURN_CARD=1 offers the
// return card (as "reader_return_card" does) after a jump away; SQ_GALLERY_ZOOM zooms
// the page in view by that factor about its centre once it has settled; SQ_GALLERY_SELECT
// selects an ayah ("2:255") or some of its words ("2:255@3-5") with the tray open;
// SQ_GALLERY_OVERVIEW=1 opens the overview of page cards, and a fraction (0.5) holds it there;
// SQ_GALLERY_FULL_PAGE=1 turns the full-page frame on, a value between 0 and 1 holds it there;
// SQ_GALLERY_SHEET ("settings", "downloads" or "fahras") opens that sheet over the bars;
// SQ_GALLERY_SEARCH=120 starts the reader under a search cursor of that many hits.
ApplicationWindow {
    id: window
    width: 900
    height: 1100
    visible: true
    title: "مصحف الصدفية"
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true
    color: AppTheme.current.scaffoldBackground

    // The reader, once a start-up search cursor (SQ_GALLERY_SEARCH) is in place.
    readonly property Item reader: readerLoader.item
    Component.onCompleted: {
        ReaderGallery.ensureServices()
        ReaderGallery.applyTestSettings()
        ReaderGallery.openStartSearch(() => readerLoader.active = true)
    }

    MushafTheme {
        anchors.fill: parent

        Loader {
            id: readerLoader
            anchors.fill: parent
            active: false
            focus: true
            sourceComponent: readerComponent
        }
    }
    Component {
        id: readerComponent
        MushafReaderScreen {
            objectName: "readerScreen"
            focus: true
            Keys.onPressed: event => {
                if (event.modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier))
                    return
                const shift = event.modifiers & Qt.ShiftModifier
                if (!shift && (event.key === Qt.Key_Left || event.key === Qt.Key_PageDown || event.key === Qt.Key_Space)) {
                    DesktopReaderCommands.nextLeaf()
                    event.accepted = true
                } else if (!shift && (event.key === Qt.Key_Right || event.key === Qt.Key_PageUp)) {
                    DesktopReaderCommands.previousLeaf()
                    event.accepted = true
                } else if (shift && event.key === Qt.Key_Space) {
                    DesktopReaderCommands.previousLeaf()
                    event.accepted = true
                } else if (!shift && event.key === Qt.Key_Escape) {
                    event.accepted = DesktopReaderCommands.dismiss()
                }
            }
        }
    }

    // Test-mode start: a page to open on, and a turn held half way for a screenshot.
    Timer {
        interval: 300
        running: window.reader !== null
        onTriggered: {
            const page = parseInt(ReaderGallery.testEnvironment("SQ_GALLERY_PAGE"))
            if (page > 0 && reader.state.controller)
                reader.state.controller.navigateToPage(page)
            ReaderGallery.applyTestOverlays(reader.state.controller)
            ReaderGallery.applyTestSelection(reader.state)
            ReaderGallery.applyTestFrame(reader.state)
            ReaderGallery.applyTestExport(reader, reader.state.controller)
            ReaderGallery.applyTestMenu(reader, reader.state.controller)
            ReaderGallery.applyTestStudio(reader, reader.state)
            if (ReaderGallery.testEnvironment("SQ_GALLERY_BARS") === "hidden")
                reader.state.hideControls()
            if (ReaderGallery.testEnvironment("SQ_GALLERY_TURN") === "1")
                halfTurn.start()
            if (ReaderGallery.testEnvironment("SQ_GALLERY_TOUR") !== "")
                tour.start()
            if (parseFloat(ReaderGallery.testEnvironment("SQ_GALLERY_ZOOM")) > 0)
                zoomIn.start()
            if (parseFloat(ReaderGallery.testEnvironment("SQ_GALLERY_OVERVIEW")) > 0)
                overviewHold.start()
            if (ReaderGallery.testEnvironment("SQ_GALLERY_SHEET") !== "")
                sheet.start()
        }
    }
    // Once the page has laid out, so that its card's shift is measured.
    Timer {
        id: overviewHold
        interval: 900
        onTriggered: reader.state.overview.holdAt(parseFloat(ReaderGallery.testEnvironment("SQ_GALLERY_OVERVIEW")))
    }
    Timer {
        id: sheet
        interval: 900
        onTriggered: {
            const name = ReaderGallery.testEnvironment("SQ_GALLERY_SHEET")
            if (name === "settings")
                reader.state.openReaderSettingsSheet()
            else if (name === "downloads")
                reader.state.openAudioDownloadsSheet()
            else if (name === "fahras")
                reader.state.openFahrasAtTab(0)
        }
    }
    Timer {
        id: zoomIn
        interval: 900
        onTriggered: reader.state.zoomStep(parseFloat(ReaderGallery.testEnvironment("SQ_GALLERY_ZOOM")))
    }
    Timer {
        id: tour
        interval: 900
        onTriggered: reader.state.showGuideFrom(parseInt(ReaderGallery.testEnvironment("SQ_GALLERY_TOUR")) || 0)
    }
    Timer {
        id: halfTurn
        interval: 300
        onTriggered: if (reader.pager) reader.pager.contentX -= reader.pager.width * 0.45
    }
}
