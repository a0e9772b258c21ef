import QtQuick
import Qirfa.Quran.Tray

// A study card until its content exists: its head with the font stepper and the copy button,
// and its empty state.
TrayCarouselCard {
    id: card
    readonly property var tool: overlay.tools[Math.max(0, page - 1)]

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
            Text {
                objectName: "trayStudyEmpty"
                width: parent.width
                topPadding: 28
                bottomPadding: 28
                leftPadding: 16
                rightPadding: 16
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: "لا يتوفر هذا المحتوى لهذه الآية بعد."
                textFormat: Text.PlainText
                font.family: "ThmanyahSans"
                font.pixelSize: Math.round(13 * card.overlay.textScale)
                color: card.kit.secondaryText
            }
        }
    }
    TrayScrollReport { overlay: card.overlay; flickable: body; page: card.page }
}
