import QtQuick
import Qirfa.Theme

// The places of a group or of the recent list on one clipped card, a thin line in the border
// colour between neighbours, starting 16 from the reading start.
Rectangle {
    id: card
    property var places: []
    property bool recentMode: false
    signal opened(string id)
    signal noteAsked(var place)
    signal removeAsked(string id)

    implicitHeight: rows.implicitHeight
    radius: 20
    color: AppColors.card
    clip: true

    Column {
        id: rows
        width: parent.width
        Repeater {
            model: card.places
            delegate: Column {
                required property var modelData
                required property int index
                width: rows.width
                Rectangle {
                    visible: index > 0
                    x: 16
                    width: parent.width - 16
                    height: 1
                    color: AppColors.border
                }
                StudyPlaceRow {
                    width: parent.width
                    place: modelData
                    recentMode: card.recentMode
                    onOpened: card.opened(modelData.id)
                    onNoteAsked: card.noteAsked(modelData)
                    onRemoveAsked: card.removeAsked(modelData.id)
                }
            }
        }
    }
}
