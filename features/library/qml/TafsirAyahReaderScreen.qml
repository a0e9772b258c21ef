import QtQuick
import Qirfa.Theme
import Qirfa.Library

// The per-ayah reader pushed over a book's surah index, at an entry.
Rectangle {
    id: screen
    property TafsirReaderScreenState screenState: null
    property int startIndex: 0
    readonly property Item reader: ayahReader

    objectName: "tafsirAyahReaderScreen"
    color: AppTheme.current.scaffoldBackground

    TafsirAyahReader {
        id: ayahReader
        anchors.fill: parent
        screenState: screen.screenState
        startIndex: screen.startIndex
    }
}
