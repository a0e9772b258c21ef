import QtQuick
import Qirfa.Theme
import Qirfa.Kit

// Fades that let scrolled content melt into the window's top and bottom edges where a safe
// area lies: each is drawn only where both the surroundings (`surroundingTop/Bottom`, the
// padding the layout still reports) and the window (`windowTop/Bottom`) have an inset. The
// desktop window has none, so nothing is drawn there. The fades ignore the pointer.
Item {
    id: fades
    default property alias content: holder.data
    property color fadeColor: AppTheme.current.scaffoldBackground
    property bool fadeTop: false
    property bool fadeBottom: true
    property real extent: 22
    property bool glassFlag: false
    property real surroundingTop: 0
    property real surroundingBottom: 0
    property real windowTop: 0
    property real windowBottom: 0

    readonly property real topInset: KitRules.visibleInset(surroundingTop, windowTop)
    readonly property real bottomInset: KitRules.visibleInset(surroundingBottom, windowBottom)
    readonly property bool topShown: fadeTop && topInset > 0
    readonly property bool bottomShown: fadeBottom && bottomInset > 0

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Item {
        id: holder
        anchors.fill: parent
    }
    EdgeFadeBand {
        objectName: "topFade"
        visible: fades.topShown
        anchors.top: parent.top
        width: parent.width
        fromTop: true
        inset: fades.topInset
        extent: fades.extent
        fadeColor: fades.fadeColor
    }
    EdgeFadeBand {
        objectName: "bottomFade"
        visible: fades.bottomShown
        anchors.bottom: parent.bottom
        width: parent.width
        fromTop: false
        inset: fades.bottomInset
        extent: fades.extent
        fadeColor: fades.fadeColor
    }
}
