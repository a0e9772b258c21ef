import QtQuick

// Stand-in for what the tafsir player holds now, until tafsir audio builds it: no controller,
// nothing playing. Its properties are the real one's: `hasController` and `nowPlaying`
// ({surah, phase, firstAyah, lastAyah}, null when no tafsir voice is held).
QtObject {
    readonly property bool hasController: false
    readonly property var nowPlaying: null
}
