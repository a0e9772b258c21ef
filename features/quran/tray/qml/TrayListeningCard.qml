import QtQuick
import Qirfa.Theme
import Qirfa.Quran.Shared
import Qirfa.Quran.Tray
import Qirfa.Quran.Printed
import Qirfa.QuranAudio
import Qirfa.TafsirAudio

// The listening card: the reciter row with "تغيير القارئ", the play button between the two
// steps (held, a step seeks 10 s), the status with its progress and clock, and the options
// (where a start begins, how often each ayah is read, the speed, the end of the surah).
// While tafsir audio offers a voice, a switch ("التلاوة" | "التفسير") turns the card to the
// tafsir listen panel for the tray's ayah, in the card's colours; its steps are the tray's.
// Without a playback service it says so instead. Above its ayah the card's content sits at its
// bottom (not in the wide form under a joined rail).
TrayCarouselCard {
    id: card
    readonly property TrayListeningState listen: kit.listening
    readonly property var block: listen ? listen.block : ({})
    readonly property bool bottomAligned: overlay.cardAbove && !(overlay.form === "wide" && overlay.railJoinedOnTop)
    // The accent fill lightened by 0.06 in HSL lightness: the play button's top.
    readonly property color playTop: Qt.hsla(AppColors.accentFill.hslHue, AppColors.accentFill.hslSaturation,
                                             Math.min(1, AppColors.accentFill.hslLightness + 0.06), AppColors.accentFill.a)
    Binding { target: card.listen; property: "shown"; value: card.visible && card.overlay.cardIndex === card.page }

    Flickable {
        id: body
        anchors.fill: parent
        contentHeight: column.implicitHeight
        boundsBehavior: Flickable.DragOverBounds
        flickableDirection: Flickable.VerticalFlick
        clip: true
        Column {
            id: column
            width: body.width
            y: card.bottomAligned ? Math.max(0, body.height - implicitHeight) : 0
            spacing: 0
            TrayCardHeader {
                objectName: "trayListenHead"
                width: parent.width
                kit: card.kit
                icon: 0xf025
                title: "الاستماع"
                subtitle: card.overlay.title
            }
            TrayListenChips {
                objectName: "trayListenSideSwitch"
                visible: card.listen !== null && card.listen.sideSwitchShown
                x: 14
                width: parent.width - 28
                chips: card.listen ? [
                    { value: false, label: "التلاوة", spoken: "التلاوة", selected: !card.listen.showsTafsir },
                    { value: true, label: "التفسير", spoken: "التفسير", selected: card.listen.showsTafsir }
                ] : []
                onPick: value => card.listen.pickSide(value)
            }
            Loader {
                objectName: "trayTafsirSide"
                active: card.listen !== null && card.listen.showsTafsir
                visible: active
                x: 14
                width: parent.width - 28
                height: active && item ? item.implicitHeight + 24 : 0
                sourceComponent: Item {
                    implicitHeight: tafsirPanel.implicitHeight
                    TafsirListenPanel {
                        id: tafsirPanel
                        objectName: "trayTafsirPanel"
                        y: 12
                        width: parent.width
                        surah: card.overlay.surah
                        ayah: card.overlay.ayah
                        inkText: card.kit.text
                        inkSecondary: card.kit.secondaryText
                        inkAccent: card.kit.accent
                        inkDark: card.kit.dark
                        onStepAyah: direction => card.listen.stepTafsirAyah(direction)
                    }
                }
            }
            Text {
                objectName: "trayListenNoPlayer"
                visible: (!card.listen || !card.listen.audioPresent) && !(card.listen && card.listen.showsTafsir)
                width: parent.width
                topPadding: 28
                bottomPadding: 28
                horizontalAlignment: Text.AlignHCenter
                text: "مشغل التلاوة غير مهيأ"
                font.pixelSize: 12
                color: card.kit.secondaryText
            }
            Column {
                id: panel
                objectName: "trayListenPanel"
                visible: card.listen && card.listen.audioPresent && !card.listen.showsTafsir
                x: 14
                width: parent.width - 28
                topPadding: 12
                bottomPadding: 12
                spacing: 12
                LayoutMirroring.enabled: false

                // The reciter row.
                Row {
                    width: panel.width
                    height: 40
                    layoutDirection: Qt.RightToLeft
                    spacing: 10
                    // The reciter's portrait over its fallback (the fallback alone without one).
                    Item {
                        objectName: "trayReciterAvatar"
                        readonly property bool hasReciter: card.listen !== null && card.listen.reciterId !== ""
                        width: 34; height: 34
                        anchors.verticalCenter: parent.verticalCenter
                        ReciterPortraitImage {
                            objectName: "trayReciterPortrait"
                            visible: parent.hasReciter
                            anchors.fill: parent
                            voiceId: card.listen ? card.listen.reciterId : ""
                            imageUrl: card.listen ? card.listen.reciterImageUrl : ""
                            cornerRadius: 17
                            fallback: Component { ReciterAvatarFallback {} }
                        }
                        ReciterAvatarFallback {
                            visible: !parent.hasReciter
                        }
                    }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 34 - 20 - changeChip.width
                        Text {
                            objectName: "trayReciterName"
                            width: parent.width
                            text: card.listen ? card.listen.reciterName : ""
                            textFormat: Text.PlainText
                            horizontalAlignment: Text.AlignRight
                            font.pixelSize: 13
                            font.weight: 800
                            color: card.kit.text
                            elide: Text.ElideLeft
                        }
                        Text {
                            visible: text !== ""
                            width: parent.width
                            text: card.listen ? card.listen.reciterRiwayah : ""
                            textFormat: Text.PlainText
                            horizontalAlignment: Text.AlignRight
                            font.pixelSize: 11
                            color: card.kit.secondaryText
                            elide: Text.ElideLeft
                        }
                    }
                    Rectangle {
                        id: changeChip
                        objectName: "trayChangeReciter"
                        anchors.verticalCenter: parent.verticalCenter
                        width: changeText.implicitWidth + 24
                        height: 30
                        radius: 20
                        color: card.kit.tinted(0.1)
                        border.width: 1
                        border.color: card.kit.tinted(0.3)
                        Accessible.role: Accessible.Button
                        Accessible.name: "تغيير القارئ"
                        Accessible.onPressAction: card.listen.openListeningSetup()
                        Text {
                            id: changeText
                            anchors.centerIn: parent
                            text: "تغيير القارئ"
                            font.pixelSize: 12
                            font.weight: 700
                            color: card.kit.accent
                        }
                        MouseArea { anchors.fill: parent; onClicked: card.listen.openListeningSetup() }
                    }
                }

                // The play block: previous, the play button, next.
                Row {
                    width: panel.width
                    height: 58
                    layoutDirection: Qt.RightToLeft
                    spacing: 10
                    TrayListenStep {
                        objectName: "trayStepPrevious"
                        visible: card.block.stepsShown === true
                        direction: -1
                        enabledStep: card.block.previousEnabled === true
                        seekOnHold: card.block.seekOnHold === true
                        listen: card.listen
                    }
                    TrayListenTile {
                        objectName: "trayListenPlay"
                        width: panel.width - (card.block.stepsShown ? 2 * 60 : 0)
                        height: 56
                        onTap: () => card.listen.tapPlay()
                        Accessible.role: Accessible.Button
                        Accessible.name: card.block.spoken || ""
                        Accessible.onPressAction: card.listen.tapPlay()
                        Rectangle {
                            width: parent.width
                            height: 56
                            radius: 18
                            gradient: Gradient {
                                GradientStop { position: 0; color: card.playTop }
                                GradientStop { position: 1; color: AppColors.accentFill }
                            }
                            Row {
                                anchors.centerIn: parent
                                layoutDirection: Qt.RightToLeft
                                spacing: 10
                                TrayGlyphIcon {
                                    visible: card.block.spinner !== true
                                    anchors.verticalCenter: parent.verticalCenter
                                    glyph: card.block.glyph === undefined ? TrayGlyphs.Play : card.block.glyph
                                    color: AppColors.onAccentFill
                                    size: 18; width: 18; height: 18
                                }
                                // The loading spinner: three quarters of a ring, turning.
                                Canvas {
                                    id: spinner
                                    objectName: "trayListenSpinner"
                                    visible: card.block.spinner === true
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: 18; height: 18
                                    readonly property color ink: AppColors.onAccentFill
                                    onInkChanged: requestPaint()
                                    onPaint: {
                                        const ctx = getContext("2d")
                                        ctx.reset()
                                        ctx.lineWidth = 2.2
                                        ctx.lineCap = "round"
                                        ctx.strokeStyle = ink
                                        ctx.beginPath()
                                        ctx.arc(9, 9, 9 - 1.1, 0, Math.PI * 1.5)
                                        ctx.stroke()
                                    }
                                    RotationAnimator on rotation {
                                        running: spinner.visible
                                        from: 0; to: 360
                                        duration: 900
                                        loops: Animation.Infinite
                                    }
                                }
                                Column {
                                    anchors.verticalCenter: parent.verticalCenter
                                    // The title, and after it the selected word as printed when
                                    // the start is from that word.
                                    Row {
                                        anchors.right: parent.right
                                        layoutDirection: Qt.RightToLeft
                                        spacing: 6
                                        Text {
                                            objectName: "trayListenPlayTitle"
                                            anchors.verticalCenter: parent.verticalCenter
                                            text: card.block.title || ""
                                            textFormat: Text.PlainText
                                            font.pixelSize: 15
                                            font.weight: 900
                                            color: AppColors.onAccentFill
                                        }
                                        Loader {
                                            objectName: "trayListenPlayWord"
                                            active: card.block.titleWord === true && card.overlay.selectedWordPosition > 0
                                            visible: active
                                            anchors.verticalCenter: parent.verticalCenter
                                            sourceComponent: PrintedWord {
                                                surah: card.overlay.surah
                                                ayah: card.overlay.ayah
                                                word: card.overlay.selectedWordPosition
                                                size: 24
                                                color: AppColors.onAccentFill
                                                fallbackText: "«" + (card.kit.rail ? card.kit.rail.selectedWordText : "") + "»"
                                                fallbackFont: Qt.font({ pixelSize: 15, weight: Font.Black })
                                            }
                                        }
                                    }
                                    Text {
                                        visible: text !== ""
                                        anchors.right: parent.right
                                        text: card.block.line || ""
                                        textFormat: Text.PlainText
                                        font.pixelSize: 11
                                        color: Qt.rgba(AppColors.onAccentFill.r, AppColors.onAccentFill.g,
                                                       AppColors.onAccentFill.b, 0.78)
                                    }
                                }
                            }
                        }
                    }
                    TrayListenStep {
                        objectName: "trayStepNext"
                        visible: card.block.stepsShown === true
                        direction: 1
                        enabledStep: card.block.nextEnabled === true
                        seekOnHold: card.block.seekOnHold === true
                        listen: card.listen
                    }
                }

                // The status, with the progress and clock while a duration is known.
                Column {
                    objectName: "trayListenStatus"
                    visible: (card.block.status || "") !== ""
                    width: panel.width
                    spacing: 6
                    Rectangle {
                        visible: card.listen && card.listen.progressShown
                        width: parent.width
                        height: 3
                        radius: 1.5
                        color: card.kit.tinted(0.16)
                        Rectangle {
                            anchors.right: parent.right
                            width: parent.width * (card.listen ? card.listen.progress : 0)
                            height: parent.height
                            radius: 1.5
                            color: card.kit.accent
                        }
                    }
                    Row {
                        width: parent.width
                        layoutDirection: Qt.RightToLeft
                        Text {
                            width: parent.width - clockText.width
                            text: card.block.status || ""
                            textFormat: Text.PlainText
                            horizontalAlignment: Text.AlignRight
                            font.pixelSize: 11
                            font.weight: 700
                            color: card.kit.text
                        }
                        Text {
                            id: clockText
                            objectName: "trayListenClock"
                            visible: card.listen && card.listen.progressShown
                            text: card.listen ? card.listen.clock : ""
                            font.pixelSize: 11
                            color: card.kit.secondaryText
                            LayoutMirroring.enabled: false
                        }
                    }
                }

                TrayListenOptions {
                    width: panel.width
                    kit: card.kit
                    listen: card.listen
                }
            }
        }
    }
    TrayScrollReport { overlay: card.overlay; flickable: body; page: card.page }
}
