import QtQuick
import Qirfa.Theme
import Qirfa.Kit

// A division card's icon: the microphone glyphs draw the listening icon of the Islamic set
// and the sajda glyph its sajda place, both at 1.3 × the size; any other glyph is the icon
// font's solid (or, flagged, regular) glyph at the size.
Item {
    id: view
    property int code: 0
    property bool regular: false
    property real size: 14
    property color color: AppColors.textPrimary
    readonly property string islamicon: code === 0xF130 || code === 0xF3C9 ? "listeningAyah"
                                        : code === 0xF683 ? "placeOfSajdah" : ""
    readonly property real side: islamicon !== "" ? size * 1.3 : size

    implicitWidth: side
    implicitHeight: side

    IslamiconView {
        visible: view.islamicon !== ""
        anchors.centerIn: parent
        width: view.side
        height: view.side
        icon: view.islamicon
        size: view.side
        color: view.color
    }
    FaIcon {
        visible: view.islamicon === ""
        anchors.centerIn: parent
        glyph: view.islamicon === "" ? view.code : 0
        regular: view.regular
        size: view.size
        color: view.color
    }
}
