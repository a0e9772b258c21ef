import QtQuick
import Qirfa.Theme
import Qirfa.Numerals

// One voice of the console's list: its portrait, its name and marks, then its id and riwayah.
Rectangle {
    id: row

    property var voice: ({})
    property int number: 0
    property bool selected: false
    signal chosen()

    implicitHeight: Math.max(lines.implicitHeight, portrait.height) + 16
    radius: 10
    color: selected ? AppColors.accentFill : (hover.hovered ? AppColors.surface : "transparent")

    HoverHandler { id: hover }
    TapHandler { onTapped: row.chosen() }

    Image {
        id: portrait
        objectName: "voicePortrait"
        anchors.left: parent.left
        anchors.leftMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        width: 36
        height: 36
        visible: source != ""
        source: row.voice.portrait || ""
        asynchronous: true
        fillMode: Image.PreserveAspectFit
    }

    Column {
        id: lines
        anchors.left: portrait.visible ? portrait.right : parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        anchors.topMargin: 8
        spacing: 2

        Row {
            spacing: 8
            Text {
                text: Numerals.format(row.number) + ". " + (row.voice.name || "")
                textFormat: Text.PlainText
                color: row.selected ? AppColors.onAccentFill : AppColors.textPrimary
                font.family: AppTheme.current.bodyLarge.font.family
                font.pixelSize: 16
                font.weight: 600
            }
            Repeater {
                model: [
                    { shown: !!row.voice.timed, label: "آيات" },
                    { shown: !!row.voice.isNew, label: "جديد" },
                    { shown: !!row.voice.incomplete, label: "ناقص" }
                ]
                delegate: Rectangle {
                    visible: modelData.shown
                    width: visible ? mark.implicitWidth + 14 : 0
                    height: 20
                    radius: 10
                    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                    color: row.selected ? AppColors.onAccentFill : AppColors.accent
                    Text {
                        id: mark
                        anchors.centerIn: parent
                        text: modelData.label
                        textFormat: Text.PlainText
                        color: row.selected ? AppColors.accentFill : AppColors.onAccent
                        font.family: AppTheme.current.labelSmall.font.family
                        font.pixelSize: 11
                        font.weight: 700
                    }
                }
            }
        }
        Text {
            text: (row.voice.id || "") + "  ·  " + (row.voice.riwayah || "")
            textFormat: Text.PlainText
            color: row.selected ? AppColors.onAccentFill : AppColors.textSecondary
            font.family: AppTheme.current.bodySmall.font.family
            font.pixelSize: 12
        }
    }
}
