import QtQuick
import Qirfa.Theme
import Qirfa.Quran.Printed

// Several ayahs of one surah printed in a column, centred, each with its roundel; the typed
// fallback replaces the whole column unless every ayah can be printed. One accessible node.
Item {
    id: stack
    required property int surah
    required property var ayahs
    property string fallbackText: ""
    property Component fallback: defaultFallback
    property color color: AppColors.textPrimary
    property real size: 30
    property string semanticsLabel: ""

    implicitWidth: 300
    implicitHeight: state.shown ? column.implicitHeight : fallbackLoader.implicitHeight

    Accessible.role: Accessible.StaticText
    Accessible.name: semanticsLabel !== "" ? semanticsLabel : fallbackText

    PrintedAyahStackState {
        id: state
        surah: stack.surah
        ayahs: stack.ayahs
    }

    Component {
        id: defaultFallback
        Text {
            text: stack.fallbackText
            color: stack.color
            font: AppTextStyles.quranText(stack.size * 0.6).font
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.PlainText
        }
    }

    Loader {
        id: fallbackLoader
        width: stack.width
        active: !state.shown
        sourceComponent: stack.fallback
        Accessible.ignored: true
    }

    Column {
        id: column
        visible: state.shown
        width: stack.width
        spacing: 0.25 * stack.size
        Accessible.ignored: true
        Repeater {
            model: state.shown ? stack.ayahs : []
            delegate: PrintedAyah {
                required property var modelData
                width: column.width
                surah: stack.surah
                ayah: modelData
                fallback: null
                color: stack.color
                size: stack.size
                alignment: 1
                roundel: true
                dark: false
                Accessible.ignored: true
            }
        }
    }
}
