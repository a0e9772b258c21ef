import QtQuick
import Qirfa.Theme

// One tab of the index header: its label, an accent wash when selected.
Rectangle {
    id: tab
    property string label: ""
    property bool selected: false
    property bool compact: false
    signal tapped()

    radius: 14
    color: selected ? Qt.rgba(AppColors.accent.r, AppColors.accent.g, AppColors.accent.b, 0.12) : "transparent"
    // Only a change the user makes is animated, not the tab the screen opens at.
    property bool shown: false
    Component.onCompleted: Qt.callLater(() => shown = true)
    Behavior on color { enabled: tab.shown; ColorAnimation { duration: 180; easing.type: Easing.OutCubic } }
    implicitHeight: text.implicitHeight + (compact ? 12 : 16)
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.selected: selected

    Text {
        id: text
        anchors.fill: parent
        anchors.leftMargin: 4
        anchors.rightMargin: 4
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: tab.label
        textFormat: Text.PlainText
        wrapMode: Text.NoWrap
        elide: Text.ElideRight
        font: AppTextStyles.fahrasTabLabel(color, tab.selected ? 700 : 600, tab.compact ? 14 : 16).font
        color: tab.selected ? AppColors.accent : AppColors.textMuted
    }
    TapHandler { onTapped: tab.tapped() }
}
