import QtQuick
import Qirfa.Theme
import Qirfa.Kit

// One toast on the window's top layer: a card in the band between the side insets near the
// bottom, fading and sliding in and out as its entry says. Without an action it lets every
// pointer through; with `dismissOnTouch` a press anywhere in the band closes it early.
Item {
    id: view
    property ToastEntry entry: null

    anchors.fill: parent
    // Only the card is the toast's own ground: elsewhere the window's items (an open sheet
    // among them) keep the pointer, the wheel too.
    containmentMask: card
    readonly property var place: KitRules.toastPlacement(width, height, 0, AppToast.bottomLift)
    readonly property bool dark: AppColors.isDark
    readonly property bool hasAction: entry ? entry.hasAction : false

    // 0 hidden .. 1 shown: forward 260 ms ease-out cubic, back 190 ms ease-in cubic.
    property real t: 0
    readonly property bool shown: entry ? entry.shown : false
    Component.onCompleted: t = 0
    onShownChanged: {
        slide.stop()
        slide.to = shown ? 1 : 0
        slide.duration = shown ? 260 : 190
        slide.easing.bezierCurve = shown ? [0.215, 0.61, 0.355, 1, 1, 1] : [0.325, 0.81, 0.45, 0.945, 1, 1]
        slide.start()
    }
    NumberAnimation {
        id: slide
        target: view
        property: "t"
        easing.type: Easing.BezierSpline
    }

    Item {
        id: band
        containmentMask: card
        x: view.place.left
        width: view.width - view.place.left - view.place.right
        height: card.height
        y: view.height - view.place.bottom - height

        Item {
            id: card
            objectName: "toastCard"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(band.width, row.implicitWidth + 28)
            height: row.implicitHeight + 22
            opacity: view.t
            transform: Translate { y: (1 - view.t) * 0.28 * card.height }
            Accessible.role: Accessible.AlertMessage
            Accessible.name: view.entry ? view.entry.message : ""

            SoftShadow {
                anchors.fill: parent
                anchors.margins: -48
                shapeMargin: 48
                radius: 18
                outsideOnly: true
                layers: [{ color: Qt.rgba(0, 0, 0, view.dark ? 0.28 : 0.10), blur: 20, dx: 0, dy: 8 }]
            }
            Rectangle {
                anchors.fill: parent
                radius: 18
                color: KitRules.opacity(AppColors.surface, view.dark ? 0.94 : 0.96)
                border.width: 1
                border.color: AppColors.border
            }
            // With an action the toast takes the pointers that land on it.
            MouseArea {
                anchors.fill: parent
                enabled: view.hasAction
            }
            Row {
                id: row
                x: 14
                y: 11
                spacing: 0
                LayoutMirroring.enabled: true
                LayoutMirroring.childrenInherit: true
                readonly property real textRoom: band.width - 28 - icon.width - 8
                    - (action.visible ? action.width + 10 : 0)

                FaIcon {
                    id: icon
                    anchors.verticalCenter: parent.verticalCenter
                    glyph: view.entry ? view.entry.icon : 0
                    regular: view.entry ? view.entry.iconRegular : false
                    size: 20
                    color: AppColors.accent
                }
                Item { width: 8; height: 1 }
                Text {
                    id: message
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, row.textRoom)
                    text: view.entry ? view.entry.message : ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: view.entry && view.entry.maxLines > 0 ? view.entry.maxLines : 1000000
                    elide: view.entry && view.entry.maxLines > 0 ? Text.ElideRight : Text.ElideNone
                    color: AppColors.textPrimary
                    font.family: AppTheme.current.labelLarge.font.family
                    font.pixelSize: 13
                    font.letterSpacing: 0.2
                    font.weight: 800
                    lineHeightMode: Text.ProportionalHeight
                    lineHeight: 1.25
                    Accessible.ignored: !view.hasAction
                }
                Item { width: action.visible ? 10 : 0; height: 1 }
                Item {
                    id: action
                    objectName: "toastAction"
                    visible: view.hasAction
                    anchors.verticalCenter: parent.verticalCenter
                    width: actionLabel.implicitWidth + 12
                    height: actionLabel.implicitHeight + 8
                    Accessible.role: Accessible.Button
                    Accessible.name: actionLabel.text
                    Text {
                        id: actionLabel
                        anchors.centerIn: parent
                        text: view.entry ? view.entry.actionLabel : ""
                        textFormat: Text.PlainText
                        color: AppColors.accent
                        font.family: AppTheme.current.labelLarge.font.family
                        font.pixelSize: 13
                        font.weight: 900
                        lineHeightMode: Text.ProportionalHeight
                        lineHeight: 1.4
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: if (view.entry) view.entry.takeAction()
                    }
                }
            }
        }
        // A press anywhere in the band closes a dismiss-on-touch toast; it still reaches
        // the action label, and without an action what lies below.
        MouseArea {
            anchors.fill: parent
            enabled: view.entry ? view.entry.dismissOnTouch : false
            onPressed: (mouse) => {
                view.entry.closeEarly()
                mouse.accepted = false
            }
        }
    }
}
