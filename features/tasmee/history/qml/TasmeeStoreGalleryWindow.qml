import QtQuick
import QtQuick.Window
import Qirfa.Theme
import Qirfa.Numerals
import Qirfa.Tasmee

// SQ_GALLERY=tasmee_store: the stored recitation history as the store answers it (figures,
// trouble spots with their voice, ayahs due for revision); the first spot's button plays. A
// line says what a sitting would record its voice from here.
Window {
    id: window
    width: 420
    height: 720
    visible: true
    color: AppColors.background
    title: "سجل التسميع (عيّنة)"

    TasmeeStoreConsole { id: historyConsole }

    Flickable {
        anchors.fill: parent
        anchors.margins: 16
        contentHeight: column.implicitHeight
        Column {
            id: column
            width: parent.width
            spacing: 8
            Text {
                objectName: "tasmeeConsoleStats"
                width: parent.width
                text: historyConsole.loaded ? Numerals.format(historyConsole.statsText) : "…"
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignRight
                font.family: AppTheme.current.font.family
                font.pixelSize: 15
                font.weight: Font.DemiBold
                color: AppColors.textPrimary
            }
            Text {
                objectName: "tasmeeConsoleRecorder"
                width: parent.width
                text: historyConsole.recorderText
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignRight
                font.family: AppTheme.current.font.family
                font.pixelSize: 12
                color: AppColors.textSecondary
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignRight
                text: "مواضع تتكرر"
                font.family: AppTheme.current.font.family
                font.pixelSize: 13
                color: AppColors.textSecondary
            }
            Repeater {
                model: historyConsole.spots
                delegate: Row {
                    required property var modelData
                    required property int index
                    width: column.width
                    layoutDirection: Qt.RightToLeft
                    spacing: 10
                    TasmeeVoiceButton {
                        objectName: "tasmeeConsoleSpotButton" + index
                        anchors.verticalCenter: parent.verticalCenter
                        compact: index > 0
                        visible: modelData.length >= 8000 && modelData.sittingId !== ""
                        player: historyConsole.player
                        sittingId: modelData.sittingId
                        clipKey: modelData.key
                        clipStart: modelData.start
                        clipLength: modelData.length
                        color: "#D5342B"
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: Numerals.format(modelData.title + " · " + modelData.occasions + " مرات")
                        font.family: AppTheme.current.font.family
                        font.pixelSize: 14
                        color: AppColors.textPrimary
                    }
                }
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignRight
                text: "بحاجة إلى مراجعة"
                font.family: AppTheme.current.font.family
                font.pixelSize: 13
                color: AppColors.textSecondary
            }
            Repeater {
                model: historyConsole.stale
                delegate: Text {
                    required property var modelData
                    width: column.width
                    horizontalAlignment: Text.AlignRight
                    text: Numerals.format(modelData.title + " · منذ " + modelData.days + " يومًا")
                    font.family: AppTheme.current.font.family
                    font.pixelSize: 14
                    color: AppColors.textPrimary
                }
            }
        }
    }
}
