import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qirfa.Theme
import Qirfa.QuranAudio
import Qirfa.Kit

// The name dialog of the playlists: the title, one field ("اسم القائمة", focused, holding
// the initial text, done on Enter), "إلغاء" (no value) and "حفظ" (the field's text). It
// takes any text: trimming, the default name and the length limit are the store's.
KitModalRoute {
    id: dialog
    objectName: "playlistNameDialog"
    property string title
    property string initial

    enterDuration: 180
    exitDuration: 150
    enterCurve: [0.215, 0.61, 0.355, 1, 1, 1]
    exitCurve: [0.55, 0.055, 0.675, 0.19, 1, 1]
    onOpened: field.forceActiveFocus()

    Rectangle {
        id: card
        anchors.centerIn: parent
        width: Math.min(340, dialog.width - 48)
        height: column.implicitHeight + 48
        radius: 24
        color: AppColors.surface
        border.color: ReciterPalette.outline
        opacity: dialog.progress
        scale: 0.94 + 0.06 * dialog.progress
        LayoutMirroring.enabled: true
        LayoutMirroring.childrenInherit: true
        Accessible.role: Accessible.Dialog
        Accessible.name: dialog.title

        SoftShadow {
            anchors.fill: parent
            anchors.margins: -40
            shapeMargin: 40
            z: -1
            radius: card.radius
            layers: [{ color: Qt.rgba(0, 0, 0, AppColors.isDark ? 0.4 : 0.16), blur: 24, dx: 0, dy: 8 }]
        }
        MouseArea { anchors.fill: parent }

        ColumnLayout {
            id: column
            anchors.fill: parent
            anchors.margins: 24
            spacing: 14
            Text {
                Layout.fillWidth: true
                text: dialog.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                color: ReciterPalette.text
                font.family: AppTheme.current.headlineSmall.font.family
                font.pixelSize: 18
                font.weight: 800
            }
            TextField {
                id: field
                objectName: "playlistNameField"
                Layout.fillWidth: true
                text: dialog.initial
                placeholderText: "اسم القائمة"
                placeholderTextColor: ReciterPalette.muted
                color: ReciterPalette.text
                // The start side, which the card's mirroring turns to the right.
                horizontalAlignment: TextInput.AlignLeft
                font.family: AppTheme.current.font.family
                font.pixelSize: 15
                EnterKey.type: Qt.EnterKeyDone
                onAccepted: dialog.finish(field.text)
                background: Rectangle {
                    implicitHeight: 44
                    radius: 12
                    color: ReciterPalette.card
                    border.color: field.activeFocus ? AppColors.accent : ReciterPalette.outline
                }
            }
            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: 4
                spacing: 10
                QirfaAdaptiveButton {
                    objectName: "playlistNameCancel"
                    Layout.fillWidth: true
                    text: "إلغاء"
                    gray: true
                    pressAction: function () { dialog.finish(undefined) }
                }
                QirfaAdaptiveButton {
                    objectName: "playlistNameSave"
                    Layout.fillWidth: true
                    text: "حفظ"
                    prominent: true
                    pressAction: function () { dialog.finish(field.text) }
                }
            }
        }
    }
}
