import QtQuick
import Qirfa.Kit

// The surah filters as a segmented control 36 high ("إصلاح" only while it is the filter or a
// surah is broken); made again whenever the number of segments changes.
Item {
    id: bar
    property var page: null
    implicitHeight: 36
    readonly property var labels: page ? page.filterLabels : []

    Loader {
        id: loader
        anchors.fill: parent
        property int made: bar.labels.length
        sourceComponent: segmented
        onMadeChanged: {
            active = false
            active = true
        }
    }
    Component {
        id: segmented
        QirfaAdaptiveSegmentedControl {
            objectName: "reciterFilterBar"
            labels: bar.labels
            selectedIndex: bar.page ? bar.page.filterIndex : 0
            controlHeight: 36
            onActivated: index => { if (bar.page) bar.page.filter = index }
        }
    }
}
