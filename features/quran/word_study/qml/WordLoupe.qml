import QtQuick
import Qirfa.Theme
import Qirfa.Quran.WordStudy

// One printed word magnified from its line with the words on either side, coloured as the
// page colours it. With a pick action a tap points at a piece of ink: the action gets the
// contour under the tap, or -1 when nothing is near. Takes the full width offered to it.
Item {
    id: loupe
    property var geometry: null
    // The mushaf palette: paper, ink and accent.
    property var mushafPalette: null
    property color ringColour: "#2563b0"
    property color borderColour: AppColors.border
    property int choice: -1
    property int picked: -1
    // A function of the contour index; null while the loupe cannot be tapped.
    property var pickAction: null

    readonly property bool tappable: typeof pickAction === "function"
    readonly property real loupeHeight: painter.geometry ? painter.heightFor(width) : 116
    readonly property alias painter: painter
    readonly property string baseLabel: "الكلمة مكبّرة من سطرها في المصحف، ملوّنة كما تظهر في الصفحة، ومعها الكلمتان المجاورتان"

    implicitHeight: frame.height

    Accessible.role: Accessible.Graphic
    Accessible.name: picked >= 0 ? baseLabel + "، وحُدِّد فيها جزء" : baseLabel
    Accessible.description: tappable ? "المس جزءًا لتحديده" : ""

    Rectangle {
        id: frame
        anchors.horizontalCenter: parent.horizontalCenter
        width: loupe.width
        height: loupe.loupeHeight
        Behavior on width { NumberAnimation { duration: 200 } }
        Behavior on height { NumberAnimation { duration: 200 } }
        radius: 18
        color: loupe.mushafPalette ? loupe.mushafPalette.paper : "#fbf7ee"

        WordLoupePainter {
            id: painter
            anchors.fill: parent
            clipRadius: 17
            geometry: loupe.geometry
            inkColour: loupe.mushafPalette ? loupe.mushafPalette.ink : "#1f1b14"
            wordColour: loupe.mushafPalette ? loupe.mushafPalette.accent : "#1e7a4a"
            paperColour: frame.color
            ringColour: loupe.ringColour
            picked: loupe.picked
            wholeWord: loupe.choice === 2
        }
        Rectangle {
            anchors.fill: parent
            radius: 18
            color: "transparent"
            border.width: loupe.tappable ? 1.4 : 0.8
            border.color: loupe.borderColour
        }
    }

    TapHandler {
        enabled: loupe.tappable
        // Its own: not also the word card's under the sheet.
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: (point) => {
            const at = painter.mapFromItem(loupe, point.position.x, point.position.y)
            loupe.pickAction(painter.contourAt(at.x, at.y))
        }
    }
}
