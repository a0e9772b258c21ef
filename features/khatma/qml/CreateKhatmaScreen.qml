import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Khatma

// The new-plan form: what to read, how much a day, when to start, the name, whether it starts
// over; the preview follows every change. The form's rules live in CreateKhatmaFormState.
Rectangle {
    id: screen
    property int nextNumber: 1
    // Called with the made plan (a map) once it is stored, before the screen closes.
    property var createdAction: null
    // Closes the screen; the back operation when not given.
    property var closeAction: null
    readonly property alias form: formState
    readonly property alias flick: flick
    readonly property color green: AppColors.chrome.tint(KhatmaStyle.green)
    readonly property color borderColor: Qt.rgba(green.r, green.g, green.b, 0.46)
    // The screen is going away (closed or popped).
    signal closed()
    Component.onDestruction: closed()

    color: AppColors.background
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    function close() {
        if (typeof closeAction === "function")
            closeAction()
        else
            Kit.back(screen)
    }

    // The scope picker's sheet at 0.85 of the window (at most 0.95); "تم" takes its choice,
    // any other close keeps the scope.
    property ScopePickerState picker: null
    function openScopePicker() {
        const shown = formState.openScopePicker()
        if (!shown)
            return false
        picker = shown
        Kit.showAdaptiveSheet(screen, 0.85, { scrollableBuilder: pickerSheet, maxSize: 0.95 }).then((done) => {
            if (done === true)
                formState.applyPicker(shown)
            else
                formState.dropPicker(shown)
            if (screen.picker === shown)
                screen.picker = null
        })
        return true
    }
    Component {
        id: pickerSheet
        ScopePickerSheet { picker: screen.picker }
    }

    CreateKhatmaFormState {
        id: formState
        nextNumber: screen.nextNumber
        onCreated: (plan) => { if (typeof screen.createdAction === "function") screen.createdAction(plan) }
        onCloseRequested: screen.close()
        onSaveFailed: (message) => AppToast.show(screen, message)
    }

    Item {
        id: header
        anchors.top: parent.top
        width: parent.width
        height: 60
        GlassBackButton {
            anchors.left: parent.left
            anchors.leftMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            backAction: () => screen.close()
        }
        Text {
            anchors.centerIn: parent
            text: "أضف ختمة جديدة"
            font.pixelSize: 18
            font.weight: Font.ExtraBold
            color: AppColors.textPrimary
        }
    }

    SafeAreaEdgeFades {
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        width: parent.width

        Flickable {
            id: flick
            anchors.fill: parent
            contentHeight: column.implicitHeight + 40
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            Column {
                id: column
                x: 16
                y: 8
                width: flick.width - 32
                spacing: 12

                FieldLabel { text: "ماذا ستختم؟" }
                FieldTapTarget {
                    objectName: "scopeField"
                    width: parent.width
                    borderColor: screen.borderColor
                    spokenName: formState.scopeDescription
                    action: () => screen.openScopePicker()
                    FaIcon { anchors.verticalCenter: parent.verticalCenter; glyph: 0xF687; size: 16; color: screen.green }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 60
                        text: formState.scopeDescription
                        elide: Text.ElideRight
                        font.pixelSize: 14
                        font.bold: true
                        color: AppColors.textPrimary
                    }
                    FaIcon { anchors.verticalCenter: parent.verticalCenter; glyph: 0xF078; size: 12; color: AppColors.textSecondary }
                }
                Text {
                    objectName: "scopeFacts"
                    width: parent.width
                    visible: formState.hasPlan
                    text: formState.scopeFacts
                    font.pixelSize: 12
                    color: AppColors.textSecondary
                }

                FieldLabel { text: "كم تقرأ كل يوم؟" }
                Row {
                    id: modes
                    width: parent.width
                    spacing: 8
                    readonly property int count: formState.quranScope ? 3 : 2
                    Repeater {
                        model: [
                            { label: "مقدار يومي", mode: 0 },
                            { label: "أختم في مدة", mode: 1 },
                            { label: "ختمات خاصة", mode: 2 }
                        ]
                        delegate: ChoiceTile {
                            required property var modelData
                            objectName: "mode" + modelData.mode
                            visible: modelData.mode < 2 || formState.quranScope
                            width: (modes.width - (modes.count - 1) * modes.spacing) / modes.count
                            label: modelData.label
                            accent: screen.green
                            borderColor: screen.borderColor
                            selected: formState.howMuch === modelData.mode
                            action: () => { formState.howMuch = modelData.mode }
                        }
                    }
                }

                Flow {
                    objectName: "unitChips"
                    visible: formState.howMuch === 0
                    width: parent.width
                    spacing: 8
                    Repeater {
                        model: formState.unitChips
                        delegate: UnitChip {
                            required property var modelData
                            required property int index
                            objectName: "unitChip" + index
                            label: modelData.label
                            selected: modelData.selected
                            accent: screen.green
                            borderColor: AppColors.textSecondary
                            action: () => formState.setUnit(index)
                        }
                    }
                }
                KhatmaAmountStepper {
                    objectName: "amountStepper"
                    visible: formState.howMuch === 0
                    width: parent.width
                    borderColor: screen.borderColor
                    caption: "كل يوم"
                    value: formState.amountText
                    minusAction: formState.canAmountDown ? () => formState.stepAmount(-1) : null
                    plusAction: formState.canAmountUp ? () => formState.stepAmount(1) : null
                    minusLabel: formState.amountDownLabel
                    plusLabel: formState.amountUpLabel
                }

                KhatmaAmountStepper {
                    objectName: "daysStepper"
                    visible: formState.howMuch === 1
                    width: parent.width
                    borderColor: screen.borderColor
                    caption: "أختم في"
                    value: formState.daysText
                    minusAction: formState.canDaysDown ? () => formState.stepDays(-1) : null
                    plusAction: formState.canDaysUp ? () => formState.stepDays(1) : null
                    longMinusAction: formState.canDaysDownTen ? () => formState.stepDays(-10) : null
                    longPlusAction: formState.canDaysUpTen ? () => formState.stepDays(10) : null
                    minusLabel: "يوم أقل"
                    plusLabel: "يوم أكثر"
                    longMinusHint: KhatmaStyle.daysLabel(10) + " أقل"
                    longPlusHint: KhatmaStyle.daysLabel(10) + " أكثر"
                }
                ToggleRow {
                    objectName: "snapRow"
                    visible: formState.snapRowVisible
                    width: parent.width
                    accent: screen.green
                    borderColor: screen.borderColor
                    title: formState.snapRowTitle
                    subtitle: "فلا ينقطع ورد في وسط موضع"
                    on: formState.snapWards
                    action: () => formState.toggleSnap()
                }

                Column {
                    objectName: "specialPlans"
                    visible: formState.howMuch === 2 && formState.hasPlan
                    width: parent.width
                    spacing: 8
                    Repeater {
                        model: formState.howMuch === 2 ? formState.specialPlans : []
                        delegate: SpecialPlanTile {
                            required property var modelData
                            objectName: "special" + modelData.days
                            width: parent.width
                            title: modelData.title
                            description: modelData.description
                            icon: modelData.icon
                            selected: modelData.selected
                            accent: screen.green
                            borderColor: screen.borderColor
                            action: () => formState.setSpecialDays(modelData.days)
                        }
                    }
                }

                PlanPreview {
                    objectName: "planPreview"
                    visible: formState.hasPlan
                    width: parent.width
                    accent: screen.green
                    preview: formState.preview
                }

                Row {
                    id: starts
                    width: parent.width
                    spacing: 8
                    ChoiceTile {
                        objectName: "startToday"
                        width: (starts.width - starts.spacing) / 2
                        label: "أبدأ اليوم"
                        accent: screen.green
                        borderColor: screen.borderColor
                        selected: !formState.startTomorrow
                        action: () => { formState.startTomorrow = false }
                    }
                    ChoiceTile {
                        objectName: "startTomorrow"
                        width: (starts.width - starts.spacing) / 2
                        label: "أبدأ غدًا"
                        accent: screen.green
                        borderColor: screen.borderColor
                        selected: formState.startTomorrow
                        action: () => { formState.startTomorrow = true }
                    }
                }

                FieldLabel { text: "اسم الختمة" }
                Rectangle {
                    width: parent.width
                    height: 44
                    radius: 20
                    color: AppColors.surface
                    border.width: 1
                    border.color: nameInput.activeFocus ? screen.green : screen.borderColor
                    TextInput {
                        id: nameInput
                        objectName: "nameField"
                        anchors.fill: parent
                        anchors.leftMargin: 14
                        anchors.rightMargin: 14
                        verticalAlignment: TextInput.AlignVCenter
                        // Mirrored: the right.
                        horizontalAlignment: TextInput.AlignLeft
                        font.pixelSize: 14
                        color: AppColors.textPrimary
                        clip: true
                        text: formState.name
                        onTextEdited: formState.name = text
                        Text {
                            anchors.fill: parent
                            verticalAlignment: Text.AlignVCenter
                            horizontalAlignment: Text.AlignLeft
                            visible: nameInput.text.length === 0
                            text: "أدخل اسم الختمة"
                            font.pixelSize: 14
                            color: AppColors.textSecondary
                        }
                    }
                }

                ToggleRow {
                    objectName: "continuousRow"
                    width: parent.width
                    accent: screen.green
                    borderColor: screen.borderColor
                    title: "ختمة مستمرة"
                    subtitle: "إذا أتممتها بدأت من أولها في اليوم التالي"
                    on: formState.continuous
                    action: () => { formState.continuous = !formState.continuous }
                }

                AdaptiveFilledButton {
                    objectName: "startButton"
                    width: parent.width
                    label: "ابدأ الختمة"
                    busy: formState.saving
                    fill: formState.planValid
                          ? Qt.rgba(screen.green.r, screen.green.g, screen.green.b, formState.saving ? 0.5 : 1)
                          : Qt.rgba(AppColors.textSecondary.r, AppColors.textSecondary.g, AppColors.textSecondary.b, 0.18)
                    action: formState.canSave ? () => formState.create() : null
                }
            }
        }
    }
}
