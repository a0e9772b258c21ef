import QtQuick
import Qirfa.Theme
import Qirfa.Library
import Qirfa.TafsirAudio

// Marks a tafsir passage while its recording is heard: a start-side inset, a start-side rule
// (strong while the passage is explained, light while recited) and, while explained, a faint
// background; 260 ms between states. The frame reads the tafsir player through
// TafsirNowPlayingWatch.
Item {
    id: frame
    property int surah: 0
    property int firstAyah: 0
    property int lastAyah: 0
    default property alias content: holder.data

    readonly property var nowPlaying: builder.nowPlaying
    readonly property bool heard: builder.hasController && !!nowPlaying && nowPlaying.surah === frame.surah
        && nowPlaying.firstAyah > 0 && nowPlaying.lastAyah > 0
        && nowPlaying.firstAyah <= frame.lastAyah && nowPlaying.lastAyah >= frame.firstAyah
    readonly property bool explaining: heard && nowPlaying.phase === "explaining"

    implicitHeight: holder.childrenRect.height
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    TafsirNowPlayingWatch { id: builder }

    Rectangle {
        anchors.fill: parent
        color: frame.explaining ? Qt.rgba(AppColors.accent.r, AppColors.accent.g, AppColors.accent.b, 0.05) : "transparent"
        Behavior on color { ColorAnimation { duration: 260; easing.type: Easing.OutCubic } }
    }
    Rectangle {
        objectName: "heardRule"
        anchors.left: parent.left
        width: 3
        height: parent.height
        color: AppColors.accent
        opacity: frame.explaining ? 0.9 : (frame.heard ? 0.35 : 0)
        Behavior on opacity { NumberAnimation { duration: 260; easing.type: Easing.OutCubic } }
    }
    Item {
        id: holder
        x: frame.heard ? 12 : 0
        width: frame.width - x
        height: childrenRect.height
        Behavior on x { NumberAnimation { duration: 260; easing.type: Easing.OutCubic } }
    }
}
