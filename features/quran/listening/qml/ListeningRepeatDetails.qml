import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Quran.Listening

// Under a repeat switch: the count ("عدد المرات", five choices) and, when `showGap`, the gap
// between the repeats ("الفاصل بين المرات") with its shorter and longer buttons. It opens and
// closes over 220 ms and takes no room while closed.
Item {
    id: details
    property bool shown: false
    property int times: 3
    property int gapCode: 0
    property string unit: ""
    property bool showGap: true
    signal timesChosen(int times)
    signal gapChosen(int code)

    readonly property var countValues: [2, 3, 5, 10, -1]
    // The non-stop choice for -1, else the first not below the count (10 above it).
    function countIndex(count) {
        if (count === -1)
            return 4
        for (let i = 0; i < 4; ++i)
            if (countValues[i] >= count)
                return i
        return 3
    }
    readonly property var shorter: ListeningSheetLabels.steppedGap(gapCode, -1)
    readonly property var longer: ListeningSheetLabels.steppedGap(gapCode, 1)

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
            text: "عدد المرات"
            color: AppColors.textSecondary
            font.pixelSize: 12
        }
        QirfaAdaptiveSegmentedControl {
            objectName: "repeatCount"
            width: parent.width
            labels: details.countValues.map(count => ListeningSheetLabels.count(count))
            selectedIndex: details.countIndex(details.times)
            onActivated: (index) => {
                ListeningSheetLabels.selectionClick()
                details.timesChosen(details.countValues[index])
            }
        }
        Text {
            width: parent.width
            visible: details.showGap
            horizontalAlignment: Text.AlignRight
            text: "الفاصل بين المرات"
            color: AppColors.textSecondary
            font.pixelSize: 12
        }
        Row {
            objectName: "gapRow"
            visible: details.showGap
            anchors.horizontalCenter: parent.horizontalCenter
            layoutDirection: Qt.RightToLeft
            spacing: 8
            DownloadSheetIconAction {
                objectName: "gapShorter"
                tooltip: "فاصل أقصر"
                textGlyph: "−"
                action: details.shorter === null || details.shorter === undefined ? null
                        : function() { ListeningSheetLabels.selectionClick(); details.gapChosen(details.shorter) }
            }
            Text {
                objectName: "gapLabel"
                width: Math.max(96, implicitWidth)
                height: 40
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: ListeningSheetLabels.gap(details.gapCode, details.unit)
                color: AppColors.textPrimary
                font.pixelSize: 14
                font.weight: Font.Bold
            }
            DownloadSheetIconAction {
                objectName: "gapLonger"
                tooltip: "فاصل أطول"
                textGlyph: "+"
                action: details.longer === null || details.longer === undefined ? null
                        : function() { ListeningSheetLabels.selectionClick(); details.gapChosen(details.longer) }
            }
        }
    }
}
