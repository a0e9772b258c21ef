import QtQuick
import Qirfa.Theme
import Qirfa.Numerals

// The two tabs of the saved screen: equal pills in a pill-shaped track, the selected one filled
// with the accent at 16 %, changes over 180 ms; each pill a button with its selected state.
Rectangle {
    id: tabs
    property int current: 0
    property int savedCount: 0
    signal picked(int tab)

    implicitHeight: 44
    radius: height / 2
    color: AppColors.card
    border.color: AppColors.border

    Row {
        anchors.fill: parent
        anchors.margins: 4
        Repeater {
            model: [
                tabs.savedCount > 0 ? "المحفوظات " + Numerals.format(tabs.savedCount) : "المحفوظات",
                "آخر ما قرأت"
            ]
            delegate: Rectangle {
                id: pill
                required property string modelData
                required property int index
                readonly property bool selected: tabs.current === index
                objectName: "study-tab-" + index
                width: (tabs.width - 8) / 2
                height: tabs.height - 8
                radius: height / 2
                color: selected ? Qt.rgba(AppColors.accent.r, AppColors.accent.g, AppColors.accent.b, 0.16) : "transparent"
                Behavior on color { ColorAnimation { duration: 180 } }
                Accessible.role: Accessible.Button
                Accessible.name: modelData
                Accessible.checkable: true
                Accessible.checked: selected
                Accessible.onPressAction: tabs.picked(index)
                Text {
                    anchors.centerIn: parent
                    text: pill.modelData
                    textFormat: Text.PlainText
                    font.family: AppTheme.current.font.family
                    font.pixelSize: 14
                    font.weight: pill.selected ? 800 : 600
                    color: pill.selected ? AppColors.textPrimary : AppColors.textSecondary
                    Behavior on color { ColorAnimation { duration: 180 } }
                    Accessible.ignored: true
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: tabs.picked(pill.index)
                }
            }
        }
    }
}
