import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Numerals
import Qirfa.Tasmee

// A sitting: the alert or check icon, its title, when · ayahs [· to revise] (in the alert
// colour with corrections), a microphone when its voice was kept, a chevron. It slides from
// its end edge toward its start edge over a red wash with the trash at the start; let go past a
// third of its width it asks to be deleted (no confirmation), else it slides back.
Item {
    id: row
    // One of TasmeeHistoryState.sittings.
    property var sitting: ({})
    readonly property alias face: face
    readonly property color alert: TasmeeMarkColours.alert
    signal opened()
    signal deleteRequested()

    implicitHeight: face.implicitHeight
    height: implicitHeight
    // Laid out by hand: the face moves toward the right, the start edge of a right-to-left row.
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: false

    Rectangle {
        objectName: "tasmeeSittingWash"
        anchors.fill: parent
        radius: 12
        color: Qt.alpha("#E74C3C", 0.18 + 0.5 * Math.min(1, face.x / (row.width / 3)))
        visible: face.x > 0
        FaIcon {
            anchors.right: parent.right
            anchors.rightMargin: 20
            anchors.verticalCenter: parent.verticalCenter
            glyph: 0xF2ED
            size: 18
            color: "#E74C3C"
        }
    }

    TasmeeHistoryRow {
        id: face
        objectName: "tasmeeSittingFace"
        width: row.width
        LayoutMirroring.enabled: true
        LayoutMirroring.childrenInherit: true
        Accessible.name: (row.sitting.title || "") + "، " + Numerals.format(row.sitting.line || "")
        tapAction: () => row.opened()
        // Only toward the start (right) edge.
        dragTarget: face
        dragMaximum: row.width
        onDragReleased: {
            if (face.x > row.width / 3) {
                face.x = row.width
                row.deleteRequested()
            } else {
                face.x = 0
            }
        }
        Behavior on x {
            enabled: !face.dragging
            NumberAnimation { duration: 180; easing.type: Easing.OutCubic }
        }

        Row {
            width: parent.width
            spacing: 10
            FaIcon {
                id: mark
                objectName: "tasmeeSittingMark"
                anchors.verticalCenter: parent.verticalCenter
                glyph: row.sitting.alert ? 0xF06A : 0xF058
                size: 18
                color: row.sitting.alert ? row.alert : AppColors.accent
            }
            Column {
                width: parent.width - mark.width - (mic.visible ? mic.width + 10 : 0) - chevron.width - 20
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Text {
                    width: parent.width
                    text: row.sitting.title || ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    horizontalAlignment: Text.AlignLeft
                    color: AppColors.textPrimary
                    font.family: AppTheme.current.font.family
                    font.pixelSize: 14
                    font.weight: Font.Bold
                }
                Text {
                    objectName: "tasmeeSittingLine"
                    width: parent.width
                    text: Numerals.format(row.sitting.line || "")
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    horizontalAlignment: Text.AlignLeft
                    color: row.sitting.corrected ? row.alert : AppColors.textSecondary
                    font.family: AppTheme.current.font.family
                    font.pixelSize: 12
                }
            }
            FaIcon {
                id: mic
                objectName: "tasmeeSittingMic"
                visible: row.sitting.hasAudio === true
                anchors.verticalCenter: parent.verticalCenter
                glyph: 0xF130
                size: 12
                color: AppColors.textSecondary
            }
            FaIcon {
                id: chevron
                anchors.verticalCenter: parent.verticalCenter
                glyph: 0xF053
                size: 12
                color: AppColors.textSecondary
            }
        }
    }
}
