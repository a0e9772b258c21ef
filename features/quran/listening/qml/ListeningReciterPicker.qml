import QtQuick
import Qirfa.Theme
import Qirfa.QuranAudio

// The set-up sheet's voice picker: "اختر القارئ" over the voices in the controller's order,
// each with its portrait (ringed when selected), its name and its subtitle; a tap picks the
// voice's id. No search field. `rows`: id, name, subtitle, imageUrl, selected.
Rectangle {
    id: picker
    objectName: "reciterPicker"
    property var rows: []
    signal picked(string id)

    color: AppColors.background
    // Laid out right to left by hand, as the sheet is: no mirroring from the route around it.
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    Column {
        id: head
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width - 32, 760)
        spacing: 10
        topPadding: 12
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignRight
            text: "اختر القارئ"
            color: AppColors.textPrimary
            font.pixelSize: 19
            font.weight: Font.Black
        }
        Rectangle { width: parent.width; height: 1; color: AppColors.border }
    }
    ListView {
        id: list
        objectName: "reciterRows"
        anchors.top: head.bottom
        anchors.topMargin: 4
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: head.width
        clip: true
        model: picker.rows
        delegate: Item {
            required property var modelData
            required property int index
            width: list.width
            height: 68
            ReciterPortrait {
                id: portrait
                objectName: "rowPortrait"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                size: 48
                radius: 12
                voiceId: modelData.id
                name: modelData.name
                imageUrl: modelData.imageUrl
                selected: modelData.selected
            }
            Column {
                anchors.right: portrait.left
                anchors.rightMargin: 12
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignRight
                    text: modelData.name
                    textFormat: Text.PlainText
                    color: AppColors.textPrimary
                    font.pixelSize: 16
                    font.weight: Font.Bold
                    elide: Text.ElideLeft
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignRight
                    text: modelData.subtitle
                    textFormat: Text.PlainText
                    color: AppColors.textSecondary
                    font.pixelSize: 12
                    maximumLineCount: 1
                    elide: Text.ElideLeft
                }
            }
            ListeningHairline { anchors.bottom: parent.bottom; visible: index < picker.rows.length - 1 }
            MouseArea { anchors.fill: parent; onClicked: picker.picked(modelData.id) }
        }
    }
}
