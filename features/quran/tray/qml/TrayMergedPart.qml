import QtQuick
import Qirfa.Quran.Tray

// A member of a merged card, drawn inside that card in part mode: bare, without the glass,
// the shadow and the dots the merged card already has, and without a head of its own (the
// merged card's head names the tool). Its body is the member's own study card in part mode
// (the study room's card for the tool, TrayStudyCards), else the plain body (loading or
// empty) of a host without the study room's cards.
TrayCarouselCard {
    id: part
    partMode: true
    // The member: {tool, name, label, hasContent, glyph, …} of the merged card's parts.
    property var member: null
    // The member's own sections.
    property TrayCardSections sections: null
    readonly property string memberName: member ? member.name : ""
    readonly property url cardUrl: memberName === "" ? "" : overlay.studyCardUrl(memberName)
    objectName: member ? "part-" + member.name : "part-none"
    implicitHeight: column.implicitHeight
    onCardUrlChanged: registered.load()

    Column {
        id: column
        width: parent.width
        TrayCardHeader {
            objectName: "trayPartHead"
            width: parent.width
            kit: part.kit
            partMode: true
            title: part.member ? part.member.label : ""
        }
        Loader {
            id: registered
            objectName: "trayPartCard"
            width: parent.width
            height: item ? item.implicitHeight : 0
            active: part.cardUrl.toString() !== ""
            onActiveChanged: load()
            Component.onCompleted: load()
            function load() {
                if (active)
                    setSource(part.cardUrl, { kit: part.kit, page: part.page, tool: part.member,
                                              sections: part.sections, partMode: true })
            }
        }
        TrayPlainStudyBody {
            objectName: "trayPartPlain"
            visible: !registered.active
            width: parent.width
            kit: part.kit
            tool: part.member
            sections: part.sections
        }
    }
}
