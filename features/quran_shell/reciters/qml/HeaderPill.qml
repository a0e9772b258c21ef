import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.QuranAudio
import Qirfa.QuranShell

// A stadium button 34 high with its label (or its icon when it has none): the primary one
// filled with the accent and written in the page background's colour, the others on a faint
// ink wash in ink. A tap gives a selection click, then runs the action.
Rectangle {
    id: pill
    property var tapAction: null
    property string label: ""
    property int glyph: 0
    property string spokenLabel: ""
    property bool primary: false

    implicitWidth: label !== "" ? text.implicitWidth + 28 : 34
    implicitHeight: 34
    radius: height / 2
    color: primary ? AppColors.accent : Qt.alpha(ReciterPalette.text, ReciterPalette.dark ? 0.14 : 0.07)
    scale: area.pressed ? 0.94 : 1
    Behavior on scale { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }

    Accessible.role: Accessible.Button
    Accessible.name: spokenLabel !== "" ? spokenLabel : label
    Accessible.onPressAction: area.clicked(null)

    Text {
        id: text
        visible: pill.label !== ""
        anchors.centerIn: parent
        text: pill.label
        textFormat: Text.PlainText
        color: pill.primary ? ReciterPalette.background : ReciterPalette.text
        font.family: AppTheme.current.font.family
        font.pixelSize: 13
        font.weight: Font.Black
    }
    FaIcon {
        visible: pill.label === ""
        anchors.centerIn: parent
        glyph: pill.glyph
        size: 14
        color: pill.primary ? ReciterPalette.background : ReciterPalette.text
    }
    MouseArea {
        id: area
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: {
            ReciterTabRules.selectionClick()
            if (typeof pill.tapAction === "function")
                pill.tapAction()
        }
    }
}
