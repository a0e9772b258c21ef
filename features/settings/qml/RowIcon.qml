import QtQuick
import Qirfa.Theme
import Qirfa.Kit

// The icon of a settings row: a 34 square of the accent wash holding the glyph at 16, or the
// Islamic-set icon at 20 when the row has one.
Rectangle {
    property int glyph: 0
    property bool regular: false
    property string islamicon: ""

    width: 34
    height: 34
    radius: 10
    color: AppColors.chrome.accentWash(0.14)

    FaIcon {
        anchors.centerIn: parent
        visible: parent.islamicon.length === 0
        glyph: parent.glyph
        regular: parent.regular
        size: 16
        color: AppColors.accent
    }
    IslamiconView {
        anchors.centerIn: parent
        visible: parent.islamicon.length > 0
        width: 20
        height: 20
        size: 20
        icon: parent.islamicon
        color: AppColors.accent
    }
}
