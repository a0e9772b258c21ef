import QtQuick
import Qirfa.Theme
import Qirfa.Quran.Shared

// A card's scrolled tool list with its bottom fade and the "المزيد" pill: the fade shows
// while more than 24 lies below, the pill while more than `minRest` lies below (and, with
// `eightEnd`, once the eight-tools grid ends inside the view). The pill scrolls the list by
// 70% of its height; its arrow bobs once each time the fade switches.
Item {
    id: faded
    required property Flickable list
    property bool dark: AppColors.isDark
    property color arrowColor: AppColors.accent
    property color ground: AppColors.card
    property real fadeHeight: 40
    property real minRest: 24
    // A function giving the grid's end in the list's content, or none (undefined).
    property var eightEnd: null

    readonly property real rest: Math.max(0, list.contentHeight - list.height - list.contentY)
    readonly property bool fading: list.height > 0 && rest > 24
    readonly property bool more: {
        if (!fading || rest <= minRest)
            return false
        const end = typeof eightEnd === "function" ? eightEnd() : undefined
        return end === undefined || end === null || end - list.contentY <= list.height - 40
    }

    onFadingChanged: bob.restart()

    Rectangle {
        objectName: "toolListFade"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: faded.fadeHeight
        visible: faded.fading
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(faded.ground.r, faded.ground.g, faded.ground.b, 0) }
            GradientStop { position: 1; color: faded.ground }
        }
    }
    Rectangle {
        id: pill
        objectName: "toolListMore"
        // The bottom end corner (right to left: the left one).
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 14
        height: 26
        width: pillRow.implicitWidth + 20
        radius: 13
        color: faded.dark ? "#F2262420" : "#F5FDFAF3"
        border.width: 0.5
        border.color: faded.dark ? Qt.rgba(1, 1, 1, 0.1) : Qt.rgba(0, 0, 0, 0.1)
        opacity: faded.more ? 1 : 0
        visible: opacity > 0
        enabled: faded.more
        Behavior on opacity { NumberAnimation { duration: 200 } }
        Accessible.role: Accessible.Button
        Accessible.name: "المزيد من الأدوات"
        Accessible.onPressAction: faded.showMore()
        Row {
            id: pillRow
            anchors.centerIn: parent
            spacing: 4
            layoutDirection: Qt.RightToLeft
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "المزيد"
                textFormat: Text.PlainText
                font.family: "ThmanyahSans"
                font.pixelSize: Math.round(11.5)
                font.weight: 600
                color: faded.dark ? "#FFEFE9DC" : "#FF1F1B14"
            }
            TrayGlyphIcon {
                id: arrow
                anchors.verticalCenter: parent.verticalCenter
                width: 16
                height: 16
                size: 16
                glyph: TrayGlyphs.ChevronDown
                color: faded.arrowColor
                property real t: 0
                transform: Translate { y: 3 * Math.sin(2 * Math.PI * arrow.t) }
                NumberAnimation on t { id: bob; from: 0; to: 1; duration: 900; running: false }
            }
        }
        MouseArea { anchors.fill: parent; onClicked: faded.showMore() }
    }
    NumberAnimation {
        id: scroller
        target: faded.list
        property: "contentY"
        duration: 380
        easing.type: Easing.OutCubic
    }
    function showMore() {
        const top = list.originY
        const bottom = Math.max(top, list.originY + list.contentHeight - list.height)
        scroller.stop()
        scroller.from = list.contentY
        scroller.to = Math.max(top, Math.min(bottom, list.contentY + 0.7 * list.height))
        scroller.start()
    }
}
