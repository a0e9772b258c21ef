import QtQuick
import Qirfa.Theme
import Qirfa.PrintLabels
import Qirfa.Quran.Chrome

// A tappable chrome label, 24 high: the text (13, weight 800, its scale capped at 1.3), or
// the printed surah name when a surah is given, else the printed juz name when a juz is.
// An empty text takes no space, action or not. `tourKey` names it for the guided tour.
Item {
    id: pill
    property string text: ""
    property color color: AppColors.textPrimary
    property var tapAction: null
    property int surahNumber: 0
    property int juzNumber: 0
    property string tourKey: ""

    readonly property bool empty: text === ""
    readonly property bool showsSurah: !empty && surahNumber > 0
    readonly property bool showsJuz: !empty && !showsSurah && juzNumber > 0
    readonly property bool showsText: !empty && !showsSurah && !showsJuz
    readonly property Item shown: showsSurah ? surah : showsJuz ? juz : label

    visible: !empty
    implicitHeight: empty ? 0 : 24
    implicitWidth: empty ? 0 : showsText ? label.implicitWidth + 16 : shown.implicitWidth + 8
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: if (area.enabled && typeof tapAction === "function") tapAction()

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: pill.color
        opacity: area.pressed ? 0.12 : 0
        Behavior on opacity { NumberAnimation { duration: 150 } }
    }
    Text {
        id: label
        visible: pill.showsText
        anchors.centerIn: parent
        text: pill.text
        textFormat: Text.PlainText
        font: ReaderChromeLayout.font(NameGlyphs.scaledSize(13), 800)
        lineHeight: 1.0
        color: pill.color
        Accessible.ignored: true
    }
    SurahNameGlyph {
        id: surah
        visible: pill.showsSurah
        anchors.centerIn: parent
        width: implicitWidth
        height: implicitHeight
        number: pill.showsSurah ? pill.surahNumber : 0
        size: 16
        lineHeightFactor: 1
        color: pill.color
        fallbackFont: ReaderChromeLayout.font(NameGlyphs.scaledSize(13), 800)
        Accessible.ignored: true
    }
    JuzNameGlyph {
        id: juz
        visible: pill.showsJuz
        anchors.centerIn: parent
        number: Math.max(1, pill.juzNumber)
        size: 16
        color: pill.color
        Accessible.ignored: true
    }
    MouseArea {
        id: area
        anchors.fill: parent
        enabled: !pill.empty && typeof pill.tapAction === "function"
        cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: pill.tapAction()
    }
}
