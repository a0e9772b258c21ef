import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Numerals
import Qirfa.Tasmee

// A sitting's sheet: its title, its subtitle, the pills of its counts and length, then its
// ayahs, each with its verdict and, when its clip is offered, the compact voice button. A tap
// on an ayah closes the sheet and asks for its spot.
Column {
    id: sheet
    // One of TasmeeHistoryState.sittings.
    property var sitting: ({})
    property var player: null
    readonly property alias units: units
    signal unitChosen(var unit)

    width: parent ? parent.width : 360
    padding: 16
    spacing: 12
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    function toneColour(tone) {
        switch (tone) {
        case 0: return AppColors.textMuted
        case 1: return AppColors.textSecondary
        case 2: return AppColors.primary
        case 3: return AppColors.accent
        default: return TasmeeMarkColours.alert
        }
    }

    TasmeeSittingUnits {
        id: units
        sittingId: sheet.sitting.id || ""
    }

    AppSheetHeader {
        width: sheet.width - 32
        title: sheet.sitting.title || ""
        closeAction: () => Kit.close(sheet)
    }
    Text {
        visible: (sheet.sitting.subtitle || "") !== ""
        width: sheet.width - 32
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: Numerals.format(sheet.sitting.subtitle || "")
        color: AppColors.textSecondary
        font.family: AppTheme.current.font.family
        font.pixelSize: 13
    }
    Flow {
        objectName: "tasmeeSittingTags"
        width: sheet.width - 32
        spacing: 8
        // Centred, mirrored or not: the row's free width split on both sides (a pixel spare).
        readonly property real sidePadding: Math.max(0, (width - tagsWidth) / 2 - 1)
        leftPadding: sidePadding
        rightPadding: sidePadding
        readonly property real tagsWidth: {
            let w = 0
            for (let i = 0; i < tags.count; ++i) {
                const tag = tags.itemAt(i)
                if (tag)
                    w += tag.width + (i > 0 ? spacing : 0)
            }
            return Math.min(w, width)
        }
        Repeater {
            id: tags
            model: sheet.sitting.tags || []
            delegate: Rectangle {
                required property var modelData
                readonly property color tint: sheet.toneColour(modelData.tone)
                objectName: "tasmeeSittingTag"
                width: tagRow.width + 20
                height: 28
                radius: 14
                color: Qt.alpha(tint, 0.12)
                Row {
                    id: tagRow
                    anchors.centerIn: parent
                    spacing: 6
                    FaIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        glyph: modelData.glyph
                        size: 12
                        color: tint
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: Numerals.format(modelData.text)
                        color: tint
                        font.family: AppTheme.current.font.family
                        font.pixelSize: 12
                        font.weight: Font.DemiBold
                    }
                }
            }
        }
    }
    BusyIndicator {
        anchors.horizontalCenter: parent.horizontalCenter
        visible: !units.loaded
        running: visible
    }
    Repeater {
        model: units.units
        delegate: TasmeeHistoryRow {
            required property var modelData
            required property int index
            readonly property color tint: sheet.toneColour(modelData.tone)
            objectName: "tasmeeUnitRow" + index
            width: sheet.width - 32
            Accessible.name: Numerals.format(modelData.label) + "، " + Numerals.format(modelData.verdict)
            tapAction: () => {
                sheet.unitChosen(modelData.unit)
                Kit.close(sheet)
            }
            Row {
                width: parent.width
                spacing: 10
                FaIcon {
                    id: verdictIcon
                    anchors.verticalCenter: parent.verticalCenter
                    glyph: modelData.glyph
                    size: 16
                    color: tint
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - verdictIcon.width - verdict.width - (voice.visible ? voice.width + 10 : 0) - 30
                    text: Numerals.format(modelData.label)
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                    color: AppColors.textPrimary
                    font.family: AppTheme.current.font.family
                    font.pixelSize: 14
                    font.weight: Font.Bold
                }
                Text {
                    id: verdict
                    objectName: "tasmeeUnitVerdict"
                    anchors.verticalCenter: parent.verticalCenter
                    text: Numerals.format(modelData.verdict)
                    color: tint
                    font.family: AppTheme.current.font.family
                    font.pixelSize: 12
                }
                TasmeeVoiceButton {
                    id: voice
                    objectName: "tasmeeUnitVoice"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: modelData.offered === true
                    compact: true
                    player: sheet.player
                    sittingId: sheet.sitting.id || ""
                    clipKey: modelData.clipKey
                    clipStart: modelData.clipStart
                    clipLength: modelData.clipLength
                    color: tint
                }
            }
        }
    }
}
