import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.PrintLabels
import Qirfa.Quran.Shared
import Qirfa.QuranAudio
import "PlayerIcons.js" as Icons

// The two-level player band: the handle, the title line and the three main buttons between
// the two corner actions; below, revealed by a tap or an upward drag, the progress row and the
// secondary buttons. A thin progress line shows while collapsed. Its texts, flags and commands
// are `player`'s (the reader's BottomBarPlayerState or the transport's
// ReciterTransportBarState, which read alike); the openness rules are PlayerBandReveal's.
// Corner actions ({glyph, label, selected}) replace the settings and set-up corners; `glass`
// draws it on the glass panel (the floating transport).
Item {
    id: bar
    property QtObject player
    property Item trailing: null
    property var leadingAction: null
    property var trailingAction: null
    property bool showQueue: true
    property bool showRepeat: true
    property bool glass: false
    signal leadingTapped()
    signal trailingTapped()
    readonly property var commands: player ? player.commands : ({})
    readonly property bool on: player ? player.controlsEnabled : false
    // The two default corners' commands: a player without them draws the corner muted.
    readonly property bool offersSettings: commands.settings === true
    readonly property bool offersSetup: commands.setup === true
    readonly property alias reveal: revealRule
    readonly property alias livePosition: live
    readonly property alias liveLine: liveLine

    // Laid out right to left by hand, whatever the mirroring around it.
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true
    implicitHeight: surface.height
    implicitWidth: 360

    PlayerBandReveal {
        id: revealRule
        expandable: bar.player ? bar.player.expandable : false
        playing: bar.player ? bar.player.playing : false
        busy: bar.player ? bar.player.busy : false
        Component.onCompleted: expanded = bar.player ? bar.player.expanded : false
        onExpandedChanged: if (bar.player) bar.player.expanded = expanded
        onAnimateRequested: (target, ms, easing) => {
            revealAnimation.stop()
            revealAnimation.to = target
            revealAnimation.duration = ms
            revealAnimation.easing.type = easing === "outCubic" ? Easing.OutCubic : Easing.InOutCubic
            revealAnimation.start()
        }
        onStopAnimationRequested: revealAnimation.stop()
        onOpenRequested: if (bar.player) bar.player.openSetup()
        onDismissRequested: if (bar.player) bar.player.dismiss()
    }
    Connections {
        target: bar.player
        function onExpandedChanged() { revealRule.expanded = bar.player.expanded }
    }
    NumberAnimation { id: revealAnimation; target: revealRule; property: "reveal" }

    LivePosition {
        id: live
        source: bar.player ? bar.player.liveSource : null
        // Hidden bars (their glass layer covered, the band closed) cost no position updates.
        shown: bar.visible && bar.GlassStackVisibility.visible && revealRule.reveal > 0
        fallbackPositionMs: bar.player ? bar.player.positionMs : 0
        fallbackDurationMs: bar.player ? bar.player.durationMs : -1
        fallbackProgress: bar.player ? bar.player.progress : 0
    }
    LivePosition {
        id: liveLine
        source: bar.player ? bar.player.liveSource : null
        shown: bar.visible && bar.GlassStackVisibility.visible && revealRule.reveal < 1
        fallbackProgress: bar.player ? bar.player.progress : 0
    }

    LiquidGlassPanel {
        visible: bar.glass
        width: surface.width
        height: surface.height
        radius: 24
    }
    Rectangle {
        id: surface
        width: bar.width
        height: stack.height
        radius: 24
        color: bar.glass ? "transparent" : AppColors.surface
        border.color: AppColors.border
        border.width: bar.glass ? 0 : 1
        clip: true
        Behavior on color { ColorAnimation { duration: 200 } }

        Column {
            id: stack
            width: parent.width

            Item {
                id: top
                objectName: "bandTop"
                width: stack.width
                height: handle.height + titleLine.height + mainRow.height + 4
                Accessible.role: Accessible.Button
                Accessible.name: bar.player ? bar.player.title : ""
                Accessible.description: revealRule.expandable ? (revealRule.expanded ? "اطوِ المشغل" : "افتح المشغل")
                                      : bar.offersSetup ? "التنزيلات" : ""

                AccessibleCustomAction {
                    objectName: "bandCloseAction"
                    label: "أغلق المشغل"
                    available: bar.player !== null && !bar.player.playing && !bar.player.busy
                    onTriggered: bar.player.dismiss()
                }

                Item {
                    id: handle
                    width: parent.width
                    height: 14
                    Rectangle {
                        visible: revealRule.expandable
                        anchors.centerIn: parent
                        width: 34
                        height: 4
                        radius: 2
                        color: Qt.alpha(AppColors.textMuted, 0.3)
                    }
                }
                Item {
                    id: titleLine
                    y: handle.height
                    width: parent.width
                    height: 24
                    Row {
                        anchors.centerIn: parent
                        layoutDirection: Qt.RightToLeft
                        spacing: 0
                        PlayerCaptionArtwork {
                            visible: bar.player && bar.player.artworkId !== "" && !bar.player.tafsirCaption
                            reciterId: bar.player ? bar.player.artworkId : ""
                            reciterName: bar.player ? bar.player.artworkName : ""
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        TafsirCaptionIcon {
                            visible: bar.player && bar.player.tafsirCaption
                            voiceId: bar.player ? bar.player.artworkId : ""
                            color: AppColors.textPrimary
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        Item { width: 7; height: 1 }
                        Item {
                            width: bar.player && bar.player.titleSurah > 0 ? 90 : titleText.implicitWidth
                            height: 24
                            SurahNameGlyph {
                                anchors.fill: parent
                                visible: bar.player && bar.player.titleSurah > 0
                                number: bar.player ? bar.player.titleSurah : 0
                                size: 12.5
                                lineHeightFactor: 1.5
                                alignment: Qt.AlignHCenter
                                color: AppColors.textPrimary
                            }
                            Text {
                                id: titleText
                                anchors.verticalCenter: parent.verticalCenter
                                visible: !bar.player || bar.player.titleSurah <= 0
                                text: bar.player ? bar.player.title : ""
                                textFormat: Text.PlainText
                                color: AppColors.textPrimary
                                font.pixelSize: 13
                                font.weight: Font.Black
                            }
                        }
                        Text {
                            text: "  ·  "
                            color: AppColors.textMuted
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        Text {
                            objectName: "bandStatus"
                            anchors.verticalCenter: parent.verticalCenter
                            width: Math.min(implicitWidth, bar.width - 180)
                            text: bar.player ? bar.player.status : ""
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: AppColors.textSecondary
                            font.pixelSize: 12
                            font.weight: Font.DemiBold
                        }
                        Item { width: bar.trailing ? 8 : 0; height: 1 }
                        Item {
                            width: bar.trailing ? bar.trailing.width : 0
                            height: 24
                            data: bar.trailing ? [bar.trailing] : []
                        }
                    }
                }
                Item {
                    id: mainRow
                    y: titleLine.y + titleLine.height + 2
                    width: parent.width
                    height: 48
                    MiniPlayerHeaderAction {
                        objectName: "bandLeftCorner"
                        x: 8
                        anchors.verticalCenter: parent.verticalCenter
                        glyph: Icons.glyph(bar.leadingAction ? bar.leadingAction.glyph : "gear")
                        tooltip: bar.leadingAction ? bar.leadingAction.label : "إعدادات القرآن"
                        glyphColor: bar.leadingAction ? Qt.alpha(AppColors.accent, bar.leadingAction.selected ? 1 : 0.72)
                                  : bar.offersSettings ? Qt.alpha(AppColors.accent, 0.92) : AppColors.textMuted
                        size: 42
                        pressAction: bar.leadingAction ? (() => bar.leadingTapped())
                                   : bar.offersSettings ? (() => bar.player.openSettings()) : null
                    }
                    MiniPlayerHeaderAction {
                        objectName: "bandRightCorner"
                        x: parent.width - width - 8
                        anchors.verticalCenter: parent.verticalCenter
                        glyph: Icons.glyph(bar.trailingAction ? bar.trailingAction.glyph : "headphones")
                        tooltip: bar.trailingAction ? bar.trailingAction.label : "قائمة التلاوة"
                        glyphColor: bar.trailingAction ? Qt.alpha(AppColors.accent, bar.trailingAction.selected ? 1 : 0.72)
                                   : bar.offersSetup ? Qt.alpha(AppColors.accent, 0.92) : AppColors.textMuted
                        size: 42
                        pressAction: bar.trailingAction ? (() => bar.trailingTapped())
                                   : bar.offersSetup ? (() => bar.player.openSetup()) : null
                    }
                    Row {
                        anchors.centerIn: parent
                        layoutDirection: Qt.RightToLeft
                        spacing: 14
                        MiniPlayerControlButton {
                            objectName: "bandPrevious"
                            readonly property bool steps: bar.player && bar.player.canStepAyahs
                            glyph: Icons.glyph(steps ? "stepForward" : "rotateRight")
                            label: steps ? "الآية السابقة" : "رجوع 10 ثوان"
                            enabled_: bar.on && (steps ? bar.commands.previousAyah : bar.commands.seek)
                            pressAction: steps ? (() => bar.player.previousAyah()) : (() => bar.player.seekBack())
                            holdAction: steps && bar.commands.seek ? (() => bar.player.seekBack()) : null
                            holdLabel: "رجوع ١٠ ثوانٍ"
                        }
                        MiniPlayerControlButton {
                            objectName: "bandPlay"
                            glyph: Icons.glyph(bar.player ? bar.player.playIcon : "play")
                            label: bar.player && bar.player.playing ? "إيقاف مؤقت" : "تشغيل"
                            enabled_: bar.on && bar.commands.play
                            pressAction: () => bar.player.playPause()
                            primary: true
                            accent: true
                            busy: bar.player ? bar.player.busy : false
                        }
                        MiniPlayerControlButton {
                            objectName: "bandNext"
                            readonly property bool steps: bar.player && bar.player.canStepAyahs
                            glyph: Icons.glyph(steps ? "stepBackward" : "rotateLeft")
                            label: steps ? "الآية التالية" : "تقديم 10 ثوان"
                            enabled_: bar.on && (steps ? bar.commands.nextAyah : bar.commands.seek)
                            pressAction: steps ? (() => bar.player.nextAyah()) : (() => bar.player.seekForward())
                            holdAction: steps && bar.commands.seek ? (() => bar.player.seekForward()) : null
                            holdLabel: "تقديم ١٠ ثوانٍ"
                        }
                    }
                }
                DragHandler {
                    id: drag
                    target: null
                    xAxis.enabled: false
                    property real lastY: 0
                    property bool cancelled: false
                    onActiveChanged: {
                        if (active) {
                            lastY = 0
                            cancelled = false
                            revealRule.dragStart()
                        } else if (!cancelled) {
                            revealRule.dragEnd(centroid.velocity.y)
                        }
                    }
                    // Taken away (another grab, the window lost): the band stays where it
                    // stood and follows its state, without a fling.
                    onCanceled: {
                        cancelled = true
                        revealRule.dragCancel()
                    }
                    onTranslationChanged: {
                        revealRule.dragUpdate(translation.y - lastY, section.implicitHeight)
                        lastY = translation.y
                    }
                }
                // Only the handle strip and the title line open and close the band: a press on
                // a control of the main row is the control's alone.
                Item {
                    objectName: "bandToggleStrip"
                    width: parent.width
                    height: handle.height + titleLine.height
                    TapHandler {
                        onTapped: revealRule.toggle()
                    }
                }
            }

            Item {
                id: sectionClip
                width: stack.width
                height: section.implicitHeight * revealRule.reveal
                clip: true
                opacity: revealRule.reveal
                Column {
                    id: section
                    objectName: "bandSection"
                    width: parent.width
                    spacing: 2
                    bottomPadding: 6
                    MiniPlayerProgressRow {
                        x: 14
                        width: parent.width - 28
                        position: live.positionMs
                        duration: live.durationMs >= 0 ? live.durationMs : undefined
                        fallbackProgress: Math.max(0, Math.min(1, live.progress))
                        timeColor: AppColors.textMuted
                        seekAction: bar.commands.seekTo && live.durationMs >= 1 ? (ms => bar.player.seekTo(ms)) : null
                    }
                    Row {
                        anchors.horizontalCenter: parent.horizontalCenter
                        layoutDirection: Qt.RightToLeft
                        spacing: 20
                        readonly property bool queueNav: bar.commands.previousItem === true || bar.commands.nextItem === true
                        // Without a play queue it opens the set-up sheet.
                        MiniPlayerControlButton {
                            objectName: "bandQueue"
                            readonly property bool queue: bar.commands.queue === true
                            visible: bar.showQueue
                            compact: true
                            glyph: Icons.glyph("list")
                            label: queue ? "قائمة التشغيل" : "قائمة التلاوة"
                            enabled_: bar.on && (queue || bar.offersSetup)
                            pressAction: queue ? (() => bar.player.openQueue()) : (() => bar.player.openSetup())
                        }
                        MiniPlayerControlButton {
                            compact: true
                            glyph: Icons.glyph(parent.queueNav ? "forwardFast" : "forward")
                            label: parent.queueNav ? "المقطع السابق" : "رجوع 30 ثانية"
                            inert: !parent.queueNav
                            enabled_: bar.on && bar.commands.previousItem
                            pressAction: () => bar.player.previousItem()
                        }
                        MiniPlayerControlButton {
                            objectName: "bandStop"
                            compact: true
                            glyph: Icons.glyph("stop")
                            label: "إنهاء الاستماع"
                            // Enabled whenever given, whatever the downloads say.
                            enabled_: bar.commands.endListening === true
                            pressAction: () => bar.player.endListening()
                        }
                        MiniPlayerControlButton {
                            compact: true
                            glyph: Icons.glyph(parent.queueNav ? "backwardFast" : "backward")
                            label: parent.queueNav ? "المقطع التالي" : "تقديم 30 ثانية"
                            inert: !parent.queueNav
                            enabled_: bar.on && bar.commands.nextItem
                            pressAction: () => bar.player.nextItem()
                        }
                        MiniPlayerControlButton {
                            visible: bar.showRepeat
                            compact: true
                            glyph: Icons.glyph(bar.player && bar.player.repeatCount === -1 ? "infinity" : "repeat")
                            label: bar.player ? bar.player.repeatLabel : "تكرار الآية"
                            enabled_: bar.on && bar.commands.repeat
                            accent: bar.commands.repeat || (bar.player && bar.player.repeatCount !== 0)
                            pressAction: () => bar.player.repeatAyah()
                        }
                    }
                }
            }
        }

        Rectangle {
            // The collapsed progress line, from the start (right) edge.
            anchors.bottom: parent.bottom
            anchors.right: parent.right
            height: 2.5
            width: parent.width * Math.max(0, Math.min(1, liveLine.progress))
            color: Qt.alpha(AppColors.accent, 0.85)
            opacity: 1 - revealRule.reveal
            Behavior on width { NumberAnimation { duration: 240; easing.type: Easing.OutCubic } }
        }
    }
}
