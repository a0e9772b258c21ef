import QtQuick
import Qirfa.Theme
import Qirfa.Quran.Shared
import Qirfa.Quran.Tray
import Qirfa.Quran.Printed

// The listening options: a head that opens and closes them with its summary, then the start
// rows ("ماذا يُتلى؟") and, with settings, the repeat, speed and end-of-surah chips.
Column {
    id: options
    required property TrayCardKit kit
    property TrayListeningState listen: null
    readonly property bool open: listen ? listen.optionsOpen : false
    // Opaque, so the head, its square foot and the body join without a seam.
    readonly property color fill: Qt.tint(AppColors.card, options.kit.tinted(AppColors.isDark ? 0.08 : 0.06))
    spacing: 0

    Rectangle {
        objectName: "trayListenOptionsHead"
        width: parent.width
        height: 46
        radius: 16
        color: options.fill
        border.width: 0.5
        border.color: Qt.rgba(AppColors.border.r, AppColors.border.g, AppColors.border.b, 0.6)
        Accessible.role: Accessible.Button
        Accessible.name: "خيارات الاستماع"
        Accessible.onPressAction: options.listen.toggleOptions()
        Rectangle {   // square foot while open: the body continues it
            visible: options.open
            anchors.bottom: parent.bottom
            width: parent.width
            height: 16
            color: parent.color
        }
        Row {
            anchors { fill: parent; leftMargin: 12; rightMargin: 12 }
            layoutDirection: Qt.RightToLeft
            spacing: 8
            TrayGlyphIcon {
                anchors.verticalCenter: parent.verticalCenter
                glyph: TrayGlyphs.Sliders
                color: options.kit.accent
                size: 16; width: 16; height: 16
            }
            Text {
                id: headTitle
                anchors.verticalCenter: parent.verticalCenter
                text: "خيارات الاستماع"
                font.pixelSize: 13
                font.weight: 800
                color: options.kit.text
            }
            Text {
                objectName: "trayListenSummary"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - headTitle.width - 16 - 20 - 24
                text: options.listen ? options.listen.summary : ""
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                font.pixelSize: 11
                color: options.kit.secondaryText
                elide: Text.ElideRight
            }
            TrayGlyphIcon {
                anchors.verticalCenter: parent.verticalCenter
                glyph: TrayGlyphs.ChevronDown
                color: options.kit.secondaryText
                size: 20; width: 20; height: 20
                rotation: options.open ? 180 : 0
                Behavior on rotation { NumberAnimation { duration: 220 } }
            }
        }
        MouseArea { anchors.fill: parent; onClicked: options.listen.toggleOptions() }
    }

    Rectangle {
        objectName: "trayListenOptionsBody"
        visible: options.open
        width: parent.width
        height: visible ? bodyColumn.implicitHeight + 16 : 0
        radius: 16
        color: options.fill
        Rectangle { width: parent.width; height: 16; color: parent.color }
        Column {
            id: bodyColumn
            x: 10
            y: 4
            width: parent.width - 20
            spacing: 8
            TrayListenLabel { text: "ماذا يُتلى؟" }
            Repeater {
                model: options.listen ? options.listen.startRows : []
                TrayListenTile {
                    id: row
                    required property var modelData
                    objectName: "trayStartRow" + modelData.choice
                    width: bodyColumn.width
                    height: 44
                    opacity: modelData.pickable ? 1 : 0.4
                    onTap: modelData.pickable ? () => options.listen.pickStartRow(row.modelData.choice) : null
                    Accessible.role: Accessible.RadioButton
                    Accessible.name: modelData.spoken
                    Accessible.checked: modelData.chosen
                    Rectangle {
                        width: row.width
                        height: 44
                        radius: 14
                        color: row.modelData.chosen ? options.kit.tinted(AppColors.isDark ? 0.16 : 0.1)
                                                    : Qt.rgba(AppColors.textPrimary.r, AppColors.textPrimary.g, AppColors.textPrimary.b, 0.03)
                        border.width: row.modelData.chosen ? 1.2 : 0.5
                        border.color: row.modelData.chosen ? options.kit.tinted(0.75)
                                                           : Qt.rgba(AppColors.border.r, AppColors.border.g, AppColors.border.b, 0.6)
                        Row {
                            anchors { fill: parent; leftMargin: 12; rightMargin: 12 }
                            layoutDirection: Qt.RightToLeft
                            spacing: 10
                            TrayGlyphIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                glyph: row.modelData.glyph
                                color: options.kit.accent
                                size: 16; width: 16; height: 16
                            }
                            // The title, then the quoted words: the selected word as printed
                            // on the page when its position is known, else in quotes.
                            Item {
                                id: rowText
                                readonly property bool printedWord: row.modelData.choice === 2 && row.modelData.quoted !== ""
                                                                    && options.kit.overlay.selectedWordPosition > 0
                                anchors.verticalCenter: parent.verticalCenter
                                width: parent.width - 16 - 18 - 20
                                height: 30
                                Row {
                                    anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                                    layoutDirection: Qt.RightToLeft
                                    spacing: 4
                                    Text {
                                        anchors.verticalCenter: parent.verticalCenter
                                        width: Math.min(implicitWidth, rowText.width - (quotedWord.active ? quotedWord.width + 4 : 0))
                                        text: row.modelData.title + (row.modelData.quoted !== "" && !rowText.printedWord
                                                                     ? " «" + row.modelData.quoted + "»" : "")
                                        textFormat: Text.PlainText
                                        horizontalAlignment: Text.AlignRight
                                        font.pixelSize: 13
                                        font.weight: 700
                                        color: options.kit.text
                                        elide: Text.ElideLeft
                                    }
                                    Loader {
                                        id: quotedWord
                                        objectName: "trayStartRowWord"
                                        active: rowText.printedWord
                                        visible: active
                                        anchors.verticalCenter: parent.verticalCenter
                                        sourceComponent: PrintedWord {
                                            surah: options.kit.overlay.surah
                                            ayah: options.kit.overlay.ayah
                                            word: options.kit.overlay.selectedWordPosition
                                            size: 24
                                            color: options.kit.text
                                            fallbackText: "«" + row.modelData.quoted + "»"
                                            fallbackFont: AppTextStyles.quranText(14).font
                                            fallbackLineHeight: 1.3
                                        }
                                    }
                                }
                            }
                            Rectangle {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 18; height: 18; radius: 9
                                color: row.modelData.chosen ? options.kit.accent : "transparent"
                                border.width: row.modelData.chosen ? 0 : 1.2
                                border.color: Qt.rgba(options.kit.secondaryText.r, options.kit.secondaryText.g,
                                                      options.kit.secondaryText.b, 0.5)
                                TrayGlyphIcon {
                                    visible: row.modelData.chosen
                                    anchors.centerIn: parent
                                    glyph: TrayGlyphs.Check
                                    color: AppColors.onAccentFill
                                    size: 13; width: 13; height: 13
                                }
                            }
                        }
                    }
                }
            }
            TrayListenLabel { visible: options.listen && options.listen.chipsShown; text: "كم مرة تُقرأ كل آية؟" }
            TrayListenChips {
                objectName: "trayRepeatChips"
                visible: options.listen && options.listen.chipsShown
                width: bodyColumn.width
                chips: options.listen ? options.listen.repeatChips : []
                onPick: (value) => options.listen.pickRepeat(value)
            }
            TrayListenLabel { visible: options.listen && options.listen.chipsShown; text: "سرعة القارئ" }
            TrayListenChips {
                objectName: "traySpeedChips"
                visible: options.listen && options.listen.chipsShown
                width: bodyColumn.width
                chips: options.listen ? options.listen.speedChips : []
                onPick: (value) => options.listen.pickSpeed(value)
            }
            TrayListenLabel { visible: options.listen && options.listen.continueShown; text: "وعند آخر السورة؟" }
            TrayListenChips {
                objectName: "trayContinueChips"
                visible: options.listen && options.listen.continueShown
                width: bodyColumn.width
                chips: options.listen ? options.listen.continueChips : []
                onPick: (value) => options.listen.pickContinue(value)
            }
        }
    }
}
