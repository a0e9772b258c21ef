import QtQuick
import Qirfa.Quran.Tray

// A tool's card in a host without the study room's cards (the tray on its own): its head with
// the font stepper and the copy button, then the plain body (loading or empty).
TrayCarouselCard {
    id: card
    // The tool ({tool, name, label, glyph, …}) and the sections it reads.
    property var tool: overlay.tools[Math.max(0, page - 1)]
    property TrayCardSections sections: null
    readonly property string shows: plainBody.shows
    objectName: "trayPlainStudy-" + (tool ? tool.name : "")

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
            TrayPlainStudyBody {
                id: plainBody
                width: parent.width
                kit: card.kit
                tool: card.tool
                sections: card.sections
            }
        }
    }
    TrayScrollReport { overlay: card.overlay; flickable: body; page: card.page }
}
