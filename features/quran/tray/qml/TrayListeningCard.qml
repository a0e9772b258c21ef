import QtQuick
import Qirfa.Theme
import Qirfa.Quran.Shared
import Qirfa.Quran.Tray

// The listening card: the reciter row with "تغيير القارئ", the play button between the two
// steps (held, a step seeks 10 s), the status with its progress and clock, and the options
// (where a start begins, how often each ayah is read, the speed, the end of the surah).
// Without a playback service it says so instead.
TrayCarouselCard {
    id: card
    readonly property TrayListeningState listen: kit.listening
    readonly property var block: listen ? listen.block : ({})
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
            spacing: 0
            TrayCardHeader {
                objectName: "trayListenHead"
                width: parent.width
                kit: card.kit
                icon: 0xf025
                title: "الاستماع"
                subtitle: card.overlay.title
            }
            Text {
                objectName: "trayListenNoPlayer"
                visible: !card.listen || !card.listen.audioPresent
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
                visible: card.listen && card.listen.audioPresent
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
                    Rectangle {
                        objectName: "trayReciterAvatar"
                        width: 34; height: 34; radius: 17
                        anchors.verticalCenter: parent.verticalCenter
                        color: card.kit.tinted(0.16)
                        TrayGlyphIcon {
                            anchors.centerIn: parent
                            glyph: TrayGlyphs.Mic
                            color: card.kit.accent
                            size: 16; width: 16; height: 16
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
                                GradientStop { position: 0; color: Qt.lighter(AppColors.accentFill, 1.12) }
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
                                Rectangle {
                                    visible: card.block.spinner === true
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: 18; height: 18; radius: 9
                                    color: "transparent"
                                    border.width: 2.2
                                    border.color: AppColors.onAccentFill
                                }
                                Column {
                                    anchors.verticalCenter: parent.verticalCenter
                                    Text {
                                        objectName: "trayListenPlayTitle"
                                        anchors.right: parent.right
                                        text: card.block.title || ""
                                        textFormat: Text.PlainText
                                        font.pixelSize: 15
                                        font.weight: 900
                                        color: AppColors.onAccentFill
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
