import QtQuick
import Qirfa.Quran.Tray

// A member of a merged card, drawn inside that card in part mode: bare, without the glass,
// the shadow and the dots the merged card already has, and without a head of its own (the
// merged card's head names the tool). Until the study content has a body for it, its empty
// state.
TrayCarouselCard {
    id: part
    partMode: true
    // The member: {name, label, hasContent, …} of the merged card's parts.
    property var member: null
    objectName: member ? "part-" + member.name : "part-none"
    implicitHeight: column.implicitHeight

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
        Text {
            objectName: "trayPartEmpty"
            width: parent.width
            topPadding: 24
            bottomPadding: 28
            leftPadding: 16
            rightPadding: 16
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: "لا يتوفر هذا المحتوى لهذه الآية بعد."
            textFormat: Text.PlainText
            font.family: "ThmanyahSans"
            font.pixelSize: Math.round(13 * part.overlay.textScale)
            color: part.kit.secondaryText
        }
    }
}
