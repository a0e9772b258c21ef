import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Quran.Listening

// Under the listener's-turn switch: its length as a factor of the ayah's ("مدة دورك، بالنسبة
// إلى طول الآية", 1, 1.5 or 2 times). Opens and closes as the repeat details do.
Item {
    id: details
    property bool shown: false
    property real factor: 1.0
    signal factorChosen(real factor)

    readonly property var factors: [1.0, 1.5, 2.0]

    width: parent ? parent.width : 320
    height: shown ? body.implicitHeight : 0
    clip: true
    visible: height > 0
    Behavior on height { NumberAnimation { duration: 220; easing.type: Easing.OutCubic } }

    Column {
        id: body
        width: parent.width
        spacing: 6
        topPadding: 4
        bottomPadding: 10
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignRight
            text: "مدة دورك، بالنسبة إلى طول الآية"
            color: AppColors.textSecondary
            font.pixelSize: 12
        }
        QirfaAdaptiveSegmentedControl {
            objectName: "talqeenFactor"
            width: parent.width
            labels: details.factors.map(f => ListeningSheetLabels.factor(f))
            selectedIndex: Math.max(0, details.factors.indexOf(details.factor))
            onActivated: (index) => {
                ListeningSheetLabels.selectionClick()
                details.factorChosen(details.factors[index])
            }
        }
    }
}
