import QtQuick
import Qirfa.Quran.Tray

// A study card until its own exists: its head with the font stepper and the copy button,
// then the stand-in body (loading, empty, or the content still to come).
TrayCarouselCard {
    id: card
    // The tool ({tool, name, label, glyph, …}) and the sections it reads.
    property var tool: overlay.tools[Math.max(0, page - 1)]
    property TrayCardSections sections: null
    readonly property string shows: standInBody.shows
    objectName: "trayStudyStandIn-" + (tool ? tool.name : "")

    Flickable {
        id: body
        anchors.fill: parent
        contentHeight: column.implicitHeight
        boundsBehavior: Flickable.DragOverBounds
        flickableDirection: Flickable.VerticalFlick
        clip: true
        Column {
            id: column
            width: body.width
            TrayCardHeader {
                objectName: "trayStudyHead"
                width: parent.width
                kit: card.kit
                icon: 0xf518
                title: card.tool ? card.tool.label : ""
                subtitle: card.overlay.title
                showFontStepper: true
                trailing: Component { TrayCopyButton { kit: card.kit; text: card.overlay.ayahText } }
            }
            TrayStudyStandInBody {
                id: standInBody
                width: parent.width
                kit: card.kit
                tool: card.tool
                sections: card.sections
            }
        }
    }
    TrayScrollReport { overlay: card.overlay; flickable: body; page: card.page }
}
