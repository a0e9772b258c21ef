pragma Singleton
import QtQuick

// Stand-in for the tafsir text's tap-to-listen, until tafsir audio builds it: not offered, so
// a tap on the short tafsir's text does nothing.
QtObject {
    // A tap action, or null when tafsir audio is not offered.
    function tapToListen(context, surah, from, to) { return null }
}
