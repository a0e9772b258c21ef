import QtQuick

// Stand-in for the card that offers the recording of an ayah range, until tafsir audio builds
// it: tafsir audio is not offered, so it shows nothing.
Item {
    property int surah: 0
    property int firstAyah: 0
    property int lastAyah: 0
    property bool onlyWhileHeard: false
    implicitHeight: 0
    visible: false
}
