import QtQuick
import Qirfa.Theme

// Browse or read: two segments on a wash of the feature's colour; the current one filled and
// not tappable, the other reporting its mode to `changeAction`.
Rectangle {
    id: toggle
    property bool reading: false
    property color tone: AppColors.accent
    property var changeAction: null

    implicitWidth: row.implicitWidth + 2
    implicitHeight: 36
    radius: 10
    color: Qt.alpha(toggle.tone, 0.10)

    Row {
        id: row
        x: 1
        y: 1
        Repeater {
            model: [{ label: "تصفّح", value: false }, { label: "قراءة", value: true }]
            Rectangle {
                id: segment
                required property var modelData
                readonly property bool selected: modelData.value === toggle.reading
                objectName: modelData.value ? "browseModeRead" : "browseModeBrowse"
                width: label.implicitWidth + 20
                height: 34
                radius: 9
                color: selected ? toggle.tone : "transparent"
                Behavior on color { ColorAnimation { duration: 180 } }
                Accessible.role: Accessible.Button
                Accessible.name: modelData.label
                Accessible.checked: selected
                Text {
                    id: label
                    anchors.centerIn: parent
                    text: segment.modelData.label
                    color: segment.selected ? "white" : toggle.tone
                    font.family: AppTheme.current.font.family
                    font.pixelSize: 12
                    font.weight: Font.ExtraBold
                }
                TapHandler {
                    enabled: !segment.selected
                    onTapped: if (typeof toggle.changeAction === "function") toggle.changeAction(segment.modelData.value)
                }
            }
        }
    }
}
