import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Khatma

// The scope picker's sheet: the title with "تم", the seven kind chips, the juz shortcuts, the
// description of the choice and the wheels (none for the whole Quran, two columns of "من" and
// "إلى" for a run of divisions or surahs, two rows of a surah and an ayah wheel for a run of
// ayahs). "تم" closes the sheet with true; the opener then takes the picker's choice.
Rectangle {
    id: sheet
    property ScopePickerState picker: null
    readonly property color green: AppColors.chrome.tint(KhatmaStyle.green)
    color: AppColors.background
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    Column {
        id: top
        x: 16
        y: 12
        width: parent.width - 32
        spacing: 12

        Item {
            width: parent.width
            height: 40
            Text {
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                text: "ماذا ستختم؟"
                font.pixelSize: 18
                font.weight: Font.ExtraBold
                color: AppColors.textPrimary
            }
            PressableBox {
                objectName: "scopeDone"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: doneText.implicitWidth + 24
                implicitHeight: 36
                radius: 18
                enabled: sheet.picker && sheet.picker.canFinish
                opacity: enabled ? 1 : 0.4
                spokenName: "تم"
                color: "transparent"
                action: () => Kit.close(sheet, true)
                Text {
                    id: doneText
                    anchors.centerIn: parent
                    text: "تم"
                    font.pixelSize: 16
                    font.weight: Font.ExtraBold
                    color: sheet.green
                }
            }
        }

        Flow {
            width: parent.width
            spacing: 8
            Repeater {
                model: sheet.picker ? sheet.picker.chips : []
                UnitChip {
                    required property int index
                    required property string modelData
                    objectName: "scopeKind-" + index
                    label: modelData
                    accent: sheet.green
                    selected: sheet.picker && sheet.picker.kindIndex === index
                    action: () => sheet.picker.chooseKind(index)
                }
            }
        }

        Row {
            visible: sheet.picker && sheet.picker.showsShortcuts
            spacing: 8
            Repeater {
                model: [{ label: "جزء عمّ", juz: 30 }, { label: "جزء تبارك", juz: 29 }, { label: "جزء قد سمع", juz: 28 }]
                UnitChip {
                    required property var modelData
                    objectName: "juzShortcut-" + modelData.juz
                    label: modelData.label
                    accent: sheet.green
                    selected: sheet.picker && sheet.picker.from === modelData.juz && sheet.picker.to === modelData.juz
                    action: () => sheet.picker.chooseShortcut(modelData.juz)
                }
            }
        }

        Text {
            objectName: "scopeDescription"
            width: parent.width
            visible: text.length > 0
            text: sheet.picker ? sheet.picker.description : ""
            wrapMode: Text.Wrap
            font.pixelSize: 14
            font.bold: true
            color: sheet.green
        }
    }

    // The wheels, made anew for every kind shown.
    Loader {
        id: wheels
        anchors.top: top.bottom
        anchors.topMargin: 12
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 12
        x: 16
        width: parent.width - 32
        readonly property int generation: sheet.picker ? sheet.picker.wheelsGeneration : 0
        onGenerationChanged: { active = false; active = true }
        sourceComponent: !sheet.picker ? null
            : sheet.picker.ayahWheels ? ayahWheels : (sheet.picker.rangeWheels ? rangeWheels : null)
    }

    Component {
        id: rangeWheels
        Row {
            spacing: 12
            Repeater {
                model: [{ side: "from", caption: "من" }, { side: "to", caption: "إلى" }]
                Column {
                    required property var modelData
                    width: (wheels.width - 12) / 2
                    spacing: 6
                    Text {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: modelData.caption
                        font.pixelSize: 13
                        color: AppColors.textSecondary
                    }
                    ScopeWheel {
                        width: parent.width
                        picker: sheet.picker
                        key: sheet.picker ? sheet.picker.kindKey + "-" + modelData.side : ""
                        itemCount: sheet.picker ? sheet.picker.count : 0
                        start: !sheet.picker ? 0 : (modelData.side === "from" ? sheet.picker.from : sheet.picker.to) - 1
                        labelAt: (n) => sheet.picker.label(n)
                        chosen: modelData.side === "from" ? (i) => sheet.picker.chooseFrom(i) : (i) => sheet.picker.chooseTo(i)
                    }
                }
            }
        }
    }

    Component {
        id: ayahWheels
        Column {
            spacing: 10
            Repeater {
                model: [{ side: "from", caption: "من" }, { side: "to", caption: "إلى" }]
                Column {
                    id: row
                    required property var modelData
                    readonly property bool fromRow: modelData.side === "from"
                    readonly property int surah: !sheet.picker ? 1 : (fromRow ? sheet.picker.fromSurah : sheet.picker.toSurah)
                    readonly property int ayah: !sheet.picker ? 1 : (fromRow ? sheet.picker.fromAyah : sheet.picker.toAyah)
                    width: wheels.width
                    spacing: 4
                    Text {
                        width: parent.width
                        text: row.modelData.caption
                        font.pixelSize: 13
                        color: AppColors.textSecondary
                    }
                    Row {
                        width: parent.width
                        spacing: 8
                        ScopeWheel {
                            width: (parent.width - 8) * 3 / 5
                            visibleItemCount: 3
                            picker: sheet.picker
                            key: "ayahs-" + row.modelData.side + "-surah"
                            itemCount: 114
                            start: row.surah - 1
                            labelAt: (n) => sheet.picker.surahLabel(n)
                            chosen: (i) => sheet.picker.chooseSurah(row.fromRow, i)
                        }
                        // Keyed by its surah: another surah brings a fresh wheel.
                        Loader {
                            width: (parent.width - 8) * 2 / 5
                            property int surahShown: row.surah
                            onSurahShownChanged: { active = false; active = true }
                            sourceComponent: ScopeWheel {
                                visibleItemCount: 3
                                picker: sheet.picker
                                key: "ayahs-" + row.modelData.side + "-ayah-" + row.surah
                                itemCount: sheet.picker ? sheet.picker.ayahCount(row.surah) : 0
                                start: row.ayah - 1
                                labelAt: (n) => sheet.picker.ayahLabel(n)
                                chosen: (i) => sheet.picker.chooseAyah(row.fromRow, i)
                            }
                        }
                    }
                }
            }
        }
    }
}
