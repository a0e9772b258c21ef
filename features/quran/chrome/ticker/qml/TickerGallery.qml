import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Numerals
import Qirfa.Quran.Ticker

// A test-mode sheet of the page ticker: a paper page with the ticker in a bottom lane, its
// jumps going to `controller` (a QuranController: currentPage, surahName, navigateToPage,
// peekChrome), and a button that plays a sample cue with a sajda. The marks are a sample
// (a juz every 20 pages, a hizb half way between) until the reader builds the real ones.
Item {
    id: gallery
    property var controller: null
    readonly property alias ticker: ticker
    readonly property int page: controller ? controller.currentPage : localPage
    property int localPage: 1
    property var sampleMarks: {
        const juz = [], hizb = []
        for (let p = 2; p <= 602; p += 20) {
            juz.push(p)
            if (p + 10 <= 602)
                hizb.push(p + 10)
        }
        return { juzPages: juz, hizbPages: hizb }
    }
    property var marks: null
    property var cue: null

    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    function playSampleCue() {
        cue = null
        cue = {
            page: gallery.page,
            surahName: ticker.surahName,
            events: [{ kind: "sajda", label: "سجدة التلاوة" }, { kind: "division", label: "الحزب " + Numerals.format(12) }]
        }
    }

    Rectangle {
        anchors.fill: parent
        color: MushafPaletteScope.palette ? MushafPaletteScope.palette.paper : AppColors.background
    }
    Column {
        anchors { top: parent.top; horizontalCenter: parent.horizontalCenter; topMargin: 32 }
        spacing: 12
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "شريط الصفحات"
            textFormat: Text.PlainText
            font.pixelSize: 22
            font.weight: Font.Bold
            color: AppColors.textPrimary
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "الصفحة " + Numerals.format(gallery.page)
                  + (ticker.previewPage !== null && ticker.previewPage !== undefined
                     ? " · المعاينة " + Numerals.format(ticker.previewPage) : "")
            textFormat: Text.PlainText
            font.pixelSize: 15
            color: AppColors.textSecondary
        }
        Button {
            objectName: "playCue"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "تشغيل إشارة"
            onClicked: gallery.playSampleCue()
        }
    }

    TickerLaneScope {
        id: lane
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 16 }
        height: 48
        insetTop: 6
        insetBottom: 4
        MushafPageTicker {
            id: ticker
            anchors.verticalCenter: parent.verticalCenter
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width, 260)
            page: gallery.page
            surahName: gallery.controller ? gallery.controller.surahName : "البقرة"
            marks: gallery.marks
            cue: gallery.cue
            pageChrome: {
                const p = ticker.previewPage
                if (p === null || p === undefined)
                    return null
                // Without a controller, a sample header.
                if (!gallery.controller)
                    return { page: p, surahName: "البقرة", juz: Math.ceil(p / 20) }
                return gallery.controller.peekChrome(p)
            }
            onMarksNeeded: gallery.marks = gallery.sampleMarks
            onJumpRequested: page => {
                if (gallery.controller)
                    gallery.controller.navigateToPage(page)
                else
                    gallery.localPage = page
            }
        }
    }
}
