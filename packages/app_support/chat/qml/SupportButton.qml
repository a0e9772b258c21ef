import QtQuick
import QtQuick.Controls
import Qirfa.AppSupport

// A round action button: the chrome's when it has one, else the screen's own 44 × 44 circle
// (prominent: the accent filled, the icon in white; otherwise the surface with a ring and the
// icon in the accent). Without an action it is drawn faded and does nothing.
Item {
    id: button
    property QtObject chrome: null
    property QtObject style: null
    property int glyph: SupportGlyph.Info
    property string tooltip: ""
    property var action: null
    property bool prominent: false
    readonly property bool active: typeof action === "function"

    implicitWidth: 44
    implicitHeight: 44

    Loader {
        id: loader
        anchors.centerIn: parent
        sourceComponent: button.chrome && button.chrome.button ? button.chrome.button : ownButton
        onLoaded: {
            item.glyph = Qt.binding(() => button.glyph)
            item.tooltip = Qt.binding(() => button.tooltip)
            item.pressAction = Qt.binding(() => button.action)
            item.prominent = Qt.binding(() => button.prominent)
        }
    }

    Component {
        id: ownButton
        AbstractButton {
            id: own
            property int glyph: SupportGlyph.Info
            property string tooltip: ""
            property var pressAction: null
            property bool prominent: false
            readonly property bool active: typeof pressAction === "function"
            width: 44
            height: 44
            enabled: active
            hoverEnabled: true
            Accessible.role: Accessible.Button
            Accessible.name: tooltip
            ToolTip.visible: tooltip !== "" && hovered
            ToolTip.text: tooltip
            onClicked: if (active) pressAction()
            background: Rectangle {
                radius: width / 2
                color: own.prominent ? button.style.accent : button.style.surface
                border.width: own.prominent ? 0 : 1
                border.color: button.style.border
            }
            contentItem: Item {
                SupportIcon {
                    anchors.centerIn: parent
                    width: 20
                    height: 20
                    glyph: own.glyph
                    color: own.prominent ? button.style.contentOnAccent : button.style.accent
                    opacity: own.active ? 1 : 0.4
                }
            }
        }
    }
}
