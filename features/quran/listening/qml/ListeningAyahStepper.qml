import QtQuick
import Qirfa.Theme

// A stepper row of the range: its label, then minus, the typed field and plus; dimmed and
// inert while a thumn, hizb or juz is chosen.
Item {
    id: stepper
    property var setup: null
    property string label: ""
    property bool start: true
    readonly property bool dimmed: !!setup && setup.segmentMode !== 0
    readonly property alias field: field

    width: parent ? parent.width : 0
    height: 52
    opacity: dimmed ? 0.4 : 1
    Text {
        anchors.right: parent.right
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        text: stepper.label
        color: AppColors.textPrimary
        font.pixelSize: 14
    }
    Row {
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        layoutDirection: Qt.RightToLeft
        DownloadSheetIconAction {
            tooltip: "نقص"
            textGlyph: "−"
            action: stepper.dimmed ? null : function() { stepper.setup.nudgeAyah(-1, stepper.start) }
        }
        RangeAyahField {
            id: field
            anchors.verticalCenter: parent.verticalCenter
            value: stepper.setup ? (stepper.start ? stepper.setup.fromAyah : stepper.setup.toAyah) : 1
            label: stepper.label
            enabledField: !stepper.dimmed
            commit: function(text) { return stepper.setup.commitTypedAyahText(text, stepper.start) }
        }
        DownloadSheetIconAction {
            tooltip: "زد"
            textGlyph: "+"
            action: stepper.dimmed ? null : function() { stepper.setup.nudgeAyah(1, stepper.start) }
        }
    }
}
