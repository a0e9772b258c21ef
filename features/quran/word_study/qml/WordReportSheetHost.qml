import QtQuick
import Qirfa.Settings
import Qirfa.Quran.WordStudy

// The sheet's content in the active mushaf palette. It takes its request (title, word index,
// word, screen size) from WordReport when it is made, that is as the sheet opens.
MushafTheme {
    id: host
    // Taken once, as the host is made.
    property var request: null
    readonly property alias content: content
    width: parent ? parent.width : 0
    implicitHeight: content.implicitHeight
    height: implicitHeight
    Component.onCompleted: {
        request = WordReport.takeRequest()
        WordReport.openedSheet = content
    }
    Component.onDestruction: {
        if (WordReport.openedSheet === content)
            WordReport.openedSheet = null
    }

    WordReportSheet {
        id: content
        width: host.width
        wordIndex: host.request ? host.request.index : null
        word: host.request ? host.request.word : -1
        title: host.request ? host.request.title : ""
        screenWidth: host.request ? host.request.screenWidth : width
        bottomInset: host.request ? host.request.bottomInset : 0
        paletteOverride: WordReport.galleryPalette
    }
}
