import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Quran.WordStudy

// The word report sheet over a word of the sample page, shown in test mode with
// SQ_GALLERY=word_report: SQ_GALLERY_SELECT=missing (the first choice, a piece of the word
// ringed), wrongword (the third, a neighbour's whole word ringed) or sent (that answer sent,
// shown behind the closed sheet); SQ_GALLERY_DARK=1 the dark palette. SQ_SCREENSHOT_SIZE sets
// the window.
Window {
    id: window
    width: 1000
    height: 800
    visible: true
    title: "تصحيح التلوين"
    color: AppColors.background

    readonly property string select: WordStudyGallery.testEnvironment("SQ_GALLERY_SELECT")
    readonly property bool dark: WordStudyGallery.testEnvironment("SQ_GALLERY_DARK") === "1"
    property var selection: ({})
    property string answerText: "لم يُرسل شيء بعد"
    property bool opened: false

    function describe(answer) {
        if (answer === null)
            return "أُغلقت دون إرسال"
        const names = ["missing", "extra", "wrongWord"]
        return "الجواب: " + names[answer.choice] + " · "
            + (answer.contour === null ? "بلا جزء" : "الجزء " + answer.contour)
    }

    function open() {
        opened = true
        if (window.dark)
            WordReport.galleryPalette = MushafThemeCatalog.paletteById("default_dark")
        WordReport.showWordReportSheet(page, "سورة الفاتحة · الآية ٣ · الكلمة ٢", selection.wordIndex,
                                       selection.words[0]).then(a => { window.answerText = window.describe(a) })
        driveTimer.start()
    }

    // The chosen state, once the sheet's content is there.
    function drive() {
        const sheet = WordReport.openedSheet
        if (!sheet || select === "")
            return
        const wrong = select !== "missing"
        sheet.reportState.choose(wrong ? 2 : 0)
        const painter = sheet.loupe.painter
        const at = painter.wordCentre(wrong ? 1 : 0)
        sheet.reportState.point(painter.contourAt(at.x, at.y))
        if (select === "sent")
            sendTimer.start()
    }
    Timer {
        id: driveTimer
        interval: 500
        onTriggered: window.drive()
    }
    Timer {
        id: sendTimer
        interval: 600
        onTriggered: {
            const sheet = WordReport.openedSheet
            if (sheet)
                sheet.close(sheet.reportState.send())
        }
    }

    Timer {
        interval: 50
        repeat: true
        running: !window.opened
        triggeredOnStart: true
        onTriggered: {
            window.selection = WordStudyGallery.selectionOf(1, 3, 2, 1)
            if (window.selection.words !== undefined)
                window.open()
        }
    }

    Item {
        id: page
        anchors.fill: parent
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            y: 40
            text: window.answerText
            font.pixelSize: 18
            font.weight: 700
            color: AppColors.textPrimary
        }
    }
}
