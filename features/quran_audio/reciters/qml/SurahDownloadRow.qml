import QtQuick
import Qirfa.Theme
import Qirfa.PrintLabels
import Qirfa.QuranAudio

// One surah of a voice's list: its number or playback mark, its printed name over its status
// (a thin progress bar while fetching), and its state control (the pick mark in pick mode).
// A tap plays it when it can play (picks it in pick mode); a long press adds it to a playlist.
// One accessibility node, named by the computed status. The rules are the cell's.
Item {
    id: row
    property int surah: 0
    property string surahName: ""
    property var cell: null
    property string statusText: ""
    // SurahPlayback by position.
    property int playback: 0
    property bool picking: false
    property bool picked: false
    property var pickAction: null
    property var playAction: null
    property var longPressAction: null
    // {download, repair, delete, cancel} for the state control.
    property var actions: ({})

    // The surah playing or paused always plays; the others as their cell says.
    readonly property bool playable: cell ? (playback !== 0 || cell.playable) : false
    readonly property bool tappable: picking ? pickAction !== null : playable
    readonly property bool broken: cell ? cell.broken : false
    readonly property bool inProgress: cell ? cell.inProgress : false

    implicitHeight: 62
    implicitWidth: 360
    Accessible.role: tappable ? Accessible.Button : Accessible.StaticText
    Accessible.name: cell ? cell.accessibleName : ""
    Accessible.description: picking ? "" : "أضف إلى قائمة تشغيل"
    Accessible.checkable: picking
    Accessible.checked: picking && picked
    Accessible.onPressAction: row.tap()

    Binding {
        target: row.cell
        when: row.cell !== null
        property: "surahName"
        value: row.surahName
    }

    function tap() {
        if (row.picking) {
            if (typeof row.pickAction === "function")
                row.pickAction()
            return
        }
        if (row.playable && typeof row.playAction === "function")
            row.playAction()
    }

    MouseArea {
        anchors.fill: parent
        onClicked: row.tap()
        onPressAndHold: {
            if (!row.picking && typeof row.longPressAction === "function")
                row.longPressAction()
        }
    }

    SurahNumberRoundel {
        id: roundel
        anchors.verticalCenter: parent.verticalCenter
        anchors.left: parent.left
        anchors.leftMargin: 12
        surah: row.surah
        playback: row.playback
    }
    Column {
        anchors.left: roundel.right
        anchors.leftMargin: 12
        anchors.right: trailing.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 3
        Item {
            width: parent.width
            height: 26
            SurahNameGlyph {
                anchors.fill: parent
                number: row.surah
                size: 15
                lineHeightFactor: 1.5
                color: ReciterPalette.text
                // The start edge, which is the right in this right-to-left list.
                alignment: row.LayoutMirroring.enabled ? -1 : Qt.AlignLeft
                fallbackFont.family: AppTheme.current.font.family
                fallbackFont.pixelSize: 14
                Accessible.ignored: true
            }
        }
        ReciterProgressBar {
            visible: row.inProgress
            width: parent.width
            barHeight: 4
            value: row.cell ? row.cell.progress : 0
            indeterminate: row.cell ? row.cell.indeterminate : false
            Accessible.ignored: true
        }
        Text {
            visible: !row.inProgress
            width: parent.width
            text: row.statusText !== "" ? row.statusText : (row.cell ? row.cell.statusText : "")
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            horizontalAlignment: Text.AlignLeft
            color: row.broken ? ReciterPalette.red : ReciterPalette.muted
            font.family: AppTheme.current.font.family
            font.pixelSize: 12
            font.weight: row.broken ? Font.Black : Font.Normal
            Accessible.ignored: true
        }
    }
    Item {
        id: trailing
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        width: 36
        height: 36
        SurahPickMark {
            visible: row.picking
            anchors.fill: parent
            picked: row.picked
            enabled_: row.pickAction !== null
        }
        SurahStateControl {
            visible: !row.picking
            anchors.fill: parent
            cell: row.cell
            actions: row.actions
        }
    }
}
