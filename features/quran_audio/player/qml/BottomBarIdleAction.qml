import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.QuranAudio
import "PlayerIcons.js" as Icons

// One of the reader bottom bar's idle actions (listen, settings): shown only while the player
// is idle and unarmed and the page's surah is not downloading (always without an engine);
// showing and hiding animate its width over 260 ms from its own side.
Item {
    id: action
    property bool armed: false
    // The reader's surah: while it downloads the actions give way to the band.
    property int readerSurah: 0
    property string glyphName: "headphones"
    property string label: ""
    property bool listenSide: true
    property var tapAction: null
    readonly property bool shownNow: idle.idleActionsShown

    BottomBarPlayerState {
        id: idle
        band: true
        offersHints: false
        armed: action.armed
        readerSurah: action.readerSurah
    }

    implicitWidth: shownNow ? 42 : 0
    implicitHeight: 38
    clip: true
    Behavior on implicitWidth { NumberAnimation { duration: 260; easing.type: Easing.OutCubic } }

    MiniPlayerHeaderAction {
        x: action.listenSide ? 0 : action.width - width
        anchors.verticalCenter: parent.verticalCenter
        size: 38
        glyph: Icons.glyph(action.glyphName)
        tooltip: action.label
        glyphColor: Qt.alpha(AppColors.accent, 0.92)
        pressAction: action.tapAction
        visible: action.width > 1
    }
}
