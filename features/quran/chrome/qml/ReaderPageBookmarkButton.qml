import QtQuick
import Qirfa.Kit
import Qirfa.Guide
import Qirfa.Quran.Chrome

// The page's bookmark: a square of the chip height in a transparent circle. Not bookmarked the
// regular bookmark in the text ink, bookmarked the solid one in the stroke ink at full
// opacity. A tap toggles, a long press opens the saved pages.
Item {
    id: button
    property bool bookmarked: false
    property real side: 24
    property var ink: ({ text: "black", stroke: "black" })
    property var toggleAction: null
    property var openBookmarksAction: null
    readonly property string longPressHint: "الصفحات المحفوظة"

    GuideTarget.key: visible ? "reader.bookmark" : ""
    implicitWidth: side
    implicitHeight: side
    Accessible.role: Accessible.Button
    Accessible.name: bookmarked ? "إزالة علامة الصفحة" : "حفظ الصفحة"
    Accessible.description: longPressHint
    Accessible.onPressAction: area.toggle()

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: button.ink.text
        opacity: area.pressed ? 0.12 : 0
        Behavior on opacity { NumberAnimation { duration: 150 } }
    }
    FaIcon {
        anchors.centerIn: parent
        glyph: button.bookmarked ? 0xE0BB : 0xF02E
        regular: !button.bookmarked
        size: 15
        color: button.bookmarked ? Qt.rgba(button.ink.stroke.r, button.ink.stroke.g, button.ink.stroke.b, 1)
                                 : button.ink.text
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        function toggle() {
            if (typeof button.toggleAction !== "function") return
            ReaderChromeLayout.selectionClick()
            button.toggleAction()
        }
        onClicked: toggle()
        onPressAndHold: {
            if (typeof button.openBookmarksAction !== "function") return
            ReaderChromeLayout.selectionClick()
            button.openBookmarksAction()
        }
    }
}
