import QtQuick
import Qirfa.Kit
import Qirfa.Quran.Share

// The glass menu's route over the window: a barrier of black at 18 % ("إغلاق" to assistive
// technology) and the card, which fades in and grows from 0.94 to 1 around the point the
// anchor gives (it never moves), both along the ease-out cubic of the route's 230 ms. A tap
// on the barrier or Escape closes it with no value; an enabled row closes it with its value.
KitModalRoute {
    id: route
    objectName: "glassMenuRoute"
    property var actions: []
    property var theme
    property string title
    property string note
    property var anchor: null
    // A row was chosen (its value may itself be 0 or empty).
    property bool chosen: false

    // Linear time 0..1 of the opening; `progress` is its curved value.
    property real linear: 0
    progress: GlassMenuRules.curve(linear)

    barrierColor: Qt.rgba(0, 0, 0, 0.18)
    barrierLabel: "إغلاق"
    enter: Transition {
        NumberAnimation { property: "linear"; from: 0; to: 1; duration: 230 }
    }
    exit: Transition {
        NumberAnimation { property: "linear"; to: 0; duration: 230 }
    }

    function choose(index) {
        const action = actions[index]
        if (!action || action.enabled === false || closing)
            return
        chosen = true
        finish(action.value)
    }

    readonly property var place: GlassMenuRules.layout(width, height, ({}), card.naturalHeight)
    readonly property point growth: GlassMenuRules.growth(width, height, anchor)
    readonly property point origin: GlassMenuRules.origin(Qt.rect(place.x, place.y, place.width, place.height), growth)

    // The card with room for its shadow. While it opens or closes it is drawn once into a
    // layer, which is then only faded and scaled: cheaper per frame than drawing the glass and
    // its shadows again at every step.
    Item {
        id: frame
        objectName: "glassMenuFrame"
        readonly property real pad: 40
        x: route.place.x - pad
        y: route.place.y - pad
        width: route.place.width + 2 * pad
        height: route.place.height + 2 * pad
        opacity: route.progress
        layer.enabled: route.progress < 1
        layer.smooth: true
        transform: Scale {
            origin.x: route.origin.x + frame.pad
            origin.y: route.origin.y + frame.pad
            xScale: 0.94 + 0.06 * route.progress
            yScale: 0.94 + 0.06 * route.progress
        }

        GlassMenuCard {
            id: card
            x: frame.pad
            y: frame.pad
            width: route.place.width
            height: route.place.height
            scrolls: route.place.scrolls
            route: route
        }
    }
}
