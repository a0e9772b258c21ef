import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.PrintLabels
import Qirfa.Quran.Shared
import Qirfa.QuranAudio
import "PlayerIcons.js" as Icons

// The desktop sidebar's compact player: the header (set-up and settings actions around the
// title, its subtitle pill and the status line), the progress row and a pill of seven
// controls, compact below 330. Every text, flag and command comes from `player`.
Rectangle {
    id: card
    property BottomBarPlayerState player
    readonly property var commands: player ? player.commands : ({})
    readonly property bool on: player ? player.controlsEnabled : false
    readonly property bool compactRow: controls.width < 330
    readonly property bool queueNav: commands.previousItem === true || commands.nextItem === true

    // Laid out right to left by hand, whatever the mirroring around it.
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true
    implicitWidth: 320
    implicitHeight: column.implicitHeight + 13
    radius: 20
    color: AppColors.surface
    border.color: AppColors.border
    border.width: 1
    clip: true
    Behavior on color { ColorAnimation { duration: 200 } }

    LivePosition {
        id: live
        source: card.player ? card.player.liveSource : null
        shown: card.visible
        fallbackPositionMs: card.player ? card.player.positionMs : 0
        fallbackDurationMs: card.player ? card.player.durationMs : -1
        fallbackProgress: card.player ? card.player.progress : 0
    }

    Column {
        id: column
        x: 8
        y: 6
        width: card.width - 16
        spacing: 4

        Item {
            id: header
            width: column.width
            height: Math.max(46, titleBlock.implicitHeight)
            MiniPlayerHeaderAction {
                objectName: "setupAction"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                glyph: Icons.glyph("headphones")
                tooltip: "قائمة التلاوة"
                glyphColor: Qt.alpha(AppColors.accent, 0.92)
                size: 46
                busy: card.player ? card.player.busy : false
                pressAction: () => card.player.openSetup()
            }
            MiniPlayerHeaderAction {
                objectName: "settingsAction"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                glyph: Icons.glyph("gear")
                tooltip: "إعدادات القرآن"
                glyphColor: Qt.alpha(AppColors.accent, 0.92)
                size: 46
                pressAction: () => card.player.openSettings()
            }
            Column {
                id: titleBlock
                x: 54
                width: header.width - 108
                anchors.verticalCenter: parent.verticalCenter
                spacing: 3
                Item {
                    width: titleBlock.width
                    height: 26
                    SurahNameGlyph {
                        anchors.centerIn: parent
                        visible: card.player && card.player.titleSurah > 0
                        number: card.player ? card.player.titleSurah : 0
                        size: 15
                        lineHeightFactor: 1.5
                        alignment: Qt.AlignHCenter
                        color: AppColors.textPrimary
                        width: parent.width
                        height: parent.height
                    }
                    Text {
                        objectName: "titleText"
                        anchors.fill: parent
                        visible: !card.player || card.player.titleSurah <= 0
                        text: card.player ? card.player.title : ""
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        elide: Text.ElideRight
                        color: AppColors.textPrimary
                        font.pixelSize: 16
                        font.weight: Font.Black
                    }
                }
                Rectangle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(titleBlock.width, subtitle.implicitWidth + 18)
                    height: subtitle.implicitHeight + 6
                    radius: height / 2
                    color: Qt.alpha(AppColors.accent, 0.13)
                    border.color: Qt.alpha(AppColors.accent, 0.18)
                    Text {
                        id: subtitle
                        objectName: "subtitleText"
                        anchors.centerIn: parent
                        width: parent.width - 18
                        text: card.player ? card.player.subtitle : ""
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignHCenter
                        elide: Text.ElideRight
                        color: AppColors.accent
                        font.pixelSize: 11
                        font.weight: Font.Black
                    }
                }
                Text {
                    objectName: "statusText"
                    width: titleBlock.width
                    text: card.player ? card.player.status : ""
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    elide: Text.ElideRight
                    color: AppColors.textSecondary
                    font.pixelSize: 12
                    font.weight: Font.ExtraBold
                }
            }
            MouseArea {
                x: titleBlock.x
                width: titleBlock.width
                height: parent.height
                cursorShape: Qt.PointingHandCursor
                onClicked: card.player.openSetup()
            }
        }

        MiniPlayerProgressRow {
            objectName: "progressRow"
            width: column.width
            position: live.positionMs
            duration: live.durationMs >= 0 ? live.durationMs : undefined
            fallbackProgress: Math.max(0, Math.min(1, live.progress))
            timeColor: AppColors.textSecondary
            seekAction: card.commands.seekTo && live.durationMs >= 1 ? (ms => card.player.seekTo(ms)) : null
        }

        Rectangle {
            id: controls
            width: column.width
            height: 42
            radius: 21
            color: ReaderSolidChromePalette.topIndexFill
            border.color: AppColors.border
            Row {
                id: row
                objectName: "controlRow"
                anchors.fill: parent
                layoutDirection: Qt.RightToLeft
                readonly property real cell: width / 7
                Repeater {
                    model: [
                        { name: "queue", glyph: "list", label: card.commands.queue ? "قائمة التشغيل" : "قائمة التلاوة",
                          enabled: card.on, press: () => card.commands.queue ? card.player.openQueue() : card.player.openSetup() },
                        card.queueNav
                            ? { name: "previousItem", glyph: "forwardFast", label: "المقطع السابق", enabled: card.on && card.commands.previousItem, press: () => card.player.previousItem() }
                            : { name: "back30", glyph: "forward", label: "رجوع 30 ثانية", inert: true },
                        card.player && card.player.canStepAyahs
                            ? { name: "previousAyah", glyph: "stepForward", label: "الآية السابقة", enabled: card.on && card.commands.previousAyah,
                                press: () => card.player.previousAyah(), hold: card.commands.seek ? () => card.player.seekBack() : null, holdLabel: "رجوع ١٠ ثوانٍ" }
                            : { name: "seekBack", glyph: "rotateRight", label: "رجوع 10 ثوان", enabled: card.on && card.commands.seek, press: () => card.player.seekBack() },
                        { name: "play", glyph: card.player ? card.player.playIcon : "play", label: card.player && card.player.playing ? "إيقاف مؤقت" : "تشغيل",
                          enabled: card.on && card.commands.play, press: () => card.player.playPause(), primary: true, accent: true },
                        card.player && card.player.canStepAyahs
                            ? { name: "nextAyah", glyph: "stepBackward", label: "الآية التالية", enabled: card.on && card.commands.nextAyah,
                                press: () => card.player.nextAyah(), hold: card.commands.seek ? () => card.player.seekForward() : null, holdLabel: "تقديم ١٠ ثوانٍ" }
                            : { name: "seekForward", glyph: "rotateLeft", label: "تقديم 10 ثوان", enabled: card.on && card.commands.seek, press: () => card.player.seekForward() },
                        card.queueNav
                            ? { name: "nextItem", glyph: "backwardFast", label: "المقطع التالي", enabled: card.on && card.commands.nextItem, press: () => card.player.nextItem() }
                            : { name: "forward30", glyph: "backward", label: "تقديم 30 ثانية", inert: true },
                        { name: "repeat", glyph: card.player && card.player.repeatCount === -1 ? "infinity" : "repeat",
                          label: card.player ? card.player.repeatLabel : "تكرار الآية", enabled: card.on && card.commands.repeat,
                          press: () => card.player.repeatAyah(), accent: card.commands.repeat || (card.player && card.player.repeatCount !== 0) }
                    ]
                    delegate: Item {
                        required property var modelData
                        width: row.cell
                        height: row.height
                        MiniPlayerControlButton {
                            objectName: modelData.name
                            anchors.centerIn: parent
                            glyph: Icons.glyph(modelData.glyph)
                            label: modelData.label
                            enabled_: modelData.enabled === true
                            inert: modelData.inert === true
                            pressAction: modelData.press || null
                            holdAction: modelData.hold || null
                            holdLabel: modelData.holdLabel || ""
                            primary: modelData.primary === true
                            accent: modelData.accent === true
                            busy: modelData.primary === true && card.player && card.player.busy
                            compact: !modelData.primary && card.compactRow
                        }
                    }
                }
            }
        }
    }
}
