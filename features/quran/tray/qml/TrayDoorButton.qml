import QtQuick
import Qirfa.Theme
import Qirfa.Quran.Shared

// One door of the eight card's inline row: the glyph over its label, in the accent while its
// menu is open or it is lit, on the accent wash while open.
Item {
    id: door
    property int glyph: TrayGlyphs.BookOpen
    property string label: ""
    property string semantics: ""
    property bool lit: false
    property bool open: false
    property bool expandable: false
    property var onTap: null
    readonly property color ink: open || lit ? AppColors.primary : AppColors.textPrimary
    implicitHeight: 50

    Accessible.role: Accessible.Button
    Accessible.name: semantics !== "" ? semantics : label
    Accessible.onPressAction: if (typeof onTap === "function") onTap()

    Rectangle {
        anchors.fill: parent
        radius: 16
        color: door.open ? AppColors.chrome.accentWash(AppColors.isDark ? 0.22 : 0.14) : "transparent"
        Behavior on color { ColorAnimation { duration: 160; easing.type: Easing.OutCubic } }
    }
    Rectangle {
        anchors.fill: parent
        radius: 16
        color: AppColors.textPrimary
        opacity: area.pressed ? 0.07 : 0
    }
    Column {
        anchors.centerIn: parent
        spacing: 3
        TrayGlyphIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            glyph: door.glyph
            color: door.ink
            size: 21
            width: 21
            height: 21
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, door.width - 4)
            text: door.label
            textFormat: Text.PlainText
            font.pixelSize: 12
            font.weight: 700
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 8
            color: door.ink
            elide: Text.ElideNone
        }
    }
    MouseArea {
        id: area
        anchors.fill: parent
        onClicked: if (typeof door.onTap === "function") door.onTap()
    }
}
